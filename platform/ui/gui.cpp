/*
 * Records the textures drawn in a frame as commands, each with its own copy of the matrix and
 * colour in force at that moment. Setters and draws work on one shared GuiSystem, while the
 * getters fall back to identity, white and an empty list when there is none. The render step has
 * to come before a frame's drawing calls, because it drops the commands recorded so far.
 */
#include "platform/ui/gui.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace oto {

GuiSystem& guiSystem() {
    return Engine::get().requiredSystem<GuiSystem>("GuiSystem");
}

void GuiSystem::render() {
    matrix = Matrix4x4(1.0f);
    color = Color::white();
    commands.clear();
}

namespace {
// Readers never add the system: the renderer may ask from inside the engine's loop over systems.
const GuiSystem* existingGui() {
    return Engine::exists() ? Engine::get().system<GuiSystem>() : nullptr;
}
}  // namespace

Matrix4x4 GUI::matrix() {
    const GuiSystem* s = existingGui();
    return s ? s->matrix : Matrix4x4(1.0f);
}
void GUI::setMatrix(const Matrix4x4& m) {
    guiSystem().matrix = m;
}
Color GUI::color() {
    const GuiSystem* s = existingGui();
    return s ? s->color : Color::white();
}
void GUI::setColor(const Color& c) {
    guiSystem().color = c;
}

void GUI::DrawTexture(const Rect& position, const std::shared_ptr<Texture>& image, ScaleMode scaleMode) {
    if (!image)
        return;
    GuiSystem& s = guiSystem();
    s.commands.push_back({position, image, s.matrix, s.color, scaleMode});
}

const std::vector<GuiCommand>& GUI::commands() {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<GuiCommand> none;
    const GuiSystem* s = existingGui();
    return s ? s->commands : none;
}

void GUIUtility::RotateAroundPivot(float angle, const Vector2& pivot) {
    // With y pointing down, a turn from +x towards +y is clockwise on screen.
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), Vector3(pivot, 0));
    m = glm::rotate(m, angle * Mathf::Deg2Rad, Vector3(0, 0, 1));
    m = glm::translate(m, Vector3(-pivot, 0));
    // Multiplying on the left applies the turn after the matrix already set, so the pivot is a
    // point in final GUI pixels.
    GUI::setMatrix(m * GUI::matrix());
}

void GUIUtility::ScaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
    // The pivot stays in place: with scale 2 and pivot x 100, x 110 lands on 120.
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), Vector3(pivot, 0));
    m = glm::scale(m, Vector3(scale, 1));
    m = glm::translate(m, Vector3(-pivot, 0));
    GUI::setMatrix(m * GUI::matrix());
}

std::array<Vector2, 4> GuiCommand::corners() const {
    auto at = [&](float x, float y) {
        const Vector4 p = matrix * Vector4(x, y, 0, 1);
        return Vector2(p.x, p.y);
    };
    return {at(rect.xMin(), rect.yMin()), at(rect.xMax(), rect.yMin()), at(rect.xMax(), rect.yMax()),
            at(rect.xMin(), rect.yMax())};
}

float GuiCommand::rotationDegrees() const {
    // matrix[0] is the first column, where the x axis lands; a quarter turn makes it (0, 1), which
    // gives 90.
    return std::atan2(matrix[0][1], matrix[0][0]) * Mathf::Rad2Deg;
}

Vector2 guiToScreen(const Vector2& gui) {
    return {gui.x, float(Screen::height()) - gui.y};
}
Vector2 screenToGui(const Vector2& screen) {
    return {screen.x, float(Screen::height()) - screen.y};
}

}  // namespace oto
