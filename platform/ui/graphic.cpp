/*
 * Combines an element's colour multipliers and looks up its rectangle and canvas from the object
 * it sits on.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace oto {

Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

Color Graphic::drawColor() const {
    Color c = color * m_stateTint;
    // Fade and group factors touch alpha only: colour alpha 0.8, tint 1, fade 0.5 and group 0.5
    // give 0.2.
    c.a *= m_fadeAlpha * groupEffectAt(*gameObject()).alpha;
    return c;
}

void Graphic::Awake() {
    if (!rectTransform())
        gameObject()->AddComponent<RectTransform>();
}

}  // namespace oto
