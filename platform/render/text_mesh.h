#pragma once
// Text shown in the 3D world: the car's licence plates. It draws itself (no MeshRenderer needed),
// in the object's local XY plane, readable from its -Z side (from in front of a plate whose +Z
// points into the car), with glyphs from the shared SDL_ttf atlas.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"  // TextAnchor

namespace oto {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
  public:
    ~TextMesh() override;

    std::string text;            // UTF-8; '\n' starts a new line
    std::shared_ptr<Font> font;  // a font file path in scene files; null: DejaVu Sans
    int fontSize = 64;           // glyph size in the atlas, pixels, 8..256: sharpness only, not world size
    float characterSize = 0.1f;  // metres from one line to the next at lineSpacing 1
    float lineSpacing = 1;       // multiple of the font's line height
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    Color color = Color::white();
    // Blocks drawing through nearer geometry; plates sit on the car body, so leave it on.
    bool depthTest = true;

    static const std::vector<TextMesh*>& allTextMeshes();

    void OnEnable() override;
    void OnDisable() override;

  private:
    size_t m_slot = SIZE_MAX;
};

}  // namespace oto
