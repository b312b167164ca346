#pragma once
// Base of everything the UI draws (Image, RawImage, Text). A graphic with raycastTarget set catches
// pointers over its rectangle; the one drawn last under a pointer gets it, and the event goes to the
// nearest control at or above its object (a label inside a button presses the button).
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class RectTransform;
class Canvas;

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;  // nullptr on an object without a RectTransform
    Canvas* canvas() const;                // the nearest canvas at or above the object

    // Multipliers the toolkit's controls set (not saved): a button's pressed or disabled tint, a
    // toggle's check mark fading out. The colour drawn is color × stateTint × (1, 1, 1, fadeAlpha)
    // × the canvas groups' alpha.
    Color stateTint() const { return m_stateTint; }
    void setStateTint(const Color& c) { m_stateTint = c; }
    float fadeAlpha() const { return m_fadeAlpha; }
    void setFadeAlpha(float a) { m_fadeAlpha = a; }
    Color drawColor() const;

    void Awake() override;  // gives the object a RectTransform when it has none (UI built in code)

  private:
    Color m_stateTint = Color::white();
    float m_fadeAlpha = 1;
};

Color operator*(const Color& a, const Color& b);

}  // namespace oto
