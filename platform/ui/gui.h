#pragma once
// The immediate-mode GUI pass: components draw in OnGUI, every frame, with these calls. Nothing is
// kept between frames: the draw commands of a frame are recorded in order and are complete once the
// OnGUI pass is over (read them from an engine system's endFrame, or after Engine::frame() in tests);
// the list is cleared, and the matrix and colour reset, when the next frame's render step begins.
//
// GUI coordinates are pixels from the TOP-LEFT corner of the screen, y pointing DOWN (unlike the
// touches and the retained UI, which count from the bottom-left). guiToScreen converts.
//
// The steering wheel draws itself turned like this:
//   Matrix4x4 saved = GUI::matrix();
//   GUIUtility::RotateAroundPivot(-wheelAngle, pivot);  // positive angles turn clockwise on screen
//   GUI::DrawTexture(wheelPosition, wheelTexture);
//   GUI::setMatrix(saved);
// The matrix and colour carry over from one component's OnGUI to the next in the same pass, so a
// component that changes them restores them when it is done.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect.h"
#include "platform/ui/texture.h"

namespace oto {

enum class ScaleMode {
    StretchToFill,  // the whole texture squeezed into the rectangle
    ScaleAndCrop,   // fills the rectangle at the texture's aspect, cropping what sticks out
    ScaleToFit,     // inside the rectangle at the texture's aspect, centred
};

struct GuiCommand {
    Rect rect;                               // GUI coordinates, before the matrix
    std::shared_ptr<const Texture> texture;  // never null
    Matrix4x4 matrix{1};                     // GUI::matrix() when drawn
    Color color;                             // GUI::color() when drawn
    ScaleMode scaleMode = ScaleMode::StretchToFill;

    // The rectangle's corners through the matrix, GUI coordinates: top-left, top-right,
    // bottom-right, bottom-left of the rectangle as given.
    std::array<Vector2, 4> corners() const;
    // The rotation the matrix applies, degrees, positive clockwise on screen.
    float rotationDegrees() const;
};

class GUI {
  public:
    static Matrix4x4 matrix();
    static void setMatrix(const Matrix4x4& m);
    static Color color();
    static void setColor(const Color& c);
    // A null texture draws nothing.
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& image,
                            ScaleMode scaleMode = ScaleMode::StretchToFill);
    static const std::vector<GuiCommand>& commands();
};

struct GUIUtility {
    // Turns what is drawn next by `angle` degrees (clockwise on screen) about `pivot` (GUI pixels).
    static void RotateAroundPivot(float angle, const Vector2& pivot);
    static void ScaleAroundPivot(const Vector2& scale, const Vector2& pivot);
};

// GUI coordinates ↔ screen coordinates (bottom-left origin) on the current screen.
Vector2 guiToScreen(const Vector2& gui);
Vector2 screenToGui(const Vector2& screen);

// Holds the pass's state for the engine and clears it at each frame's render step.
class GuiSystem : public EngineSystem {
  public:
    void render() override;
    Matrix4x4 matrix{1};
    Color color = Color::white();
    std::vector<GuiCommand> commands;
};
GuiSystem& guiSystem();

}  // namespace oto
