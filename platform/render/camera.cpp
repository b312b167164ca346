/*
 * Keeps a shared list of the cameras that are enabled and converts points between world space,
 * viewport fractions and target pixels. Enabling adds a camera to the list and disabling or
 * destroying it takes it out, so the main-camera lookup sees enabled ones alone. The conversions
 * build their matrices from the transform and the public fields on each call, so a changed field
 * takes effect at once.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/live_list.h"
#include "platform/render/render_texture.h"

namespace oto {
namespace {
LiveList<Camera>& cameras() {
    static LiveList<Camera> list;
    return list;
}
}  // namespace

// A camera can be destroyed with or without a prior OnDisable, so removal may run twice, or with
// the initial SIZE_MAX slot; the list has to accept both.
Camera::~Camera() {
    cameras().remove(m_slot);
}
void Camera::OnEnable() {
    cameras().add(this, m_slot);
}
void Camera::OnDisable() {
    cameras().remove(m_slot);
}
const std::vector<Camera*>& Camera::allCameras() {
    return cameras().items();
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : cameras().items()) {
        if (!c->gameObject()->CompareTag("MainCamera"))
            continue;
        // The earliest made one wins, so the answer does not depend on enable order.
        if (!best || c->instanceId() < best->instanceId())
            best = c;
    }
    return best;
}

int Camera::pixelWidth() const {
    int w = targetTexture ? targetTexture->width() : (Engine::exists() ? Engine::get().screenWidth() : 1);
    // Adding 0.5 rounds to the nearest pixel: 1281 * 0.5 gives 641. The floor of 1 keeps aspect()
    // from dividing by zero.
    return std::max(1, int(float(w) * std::clamp(rect.z, 0.0f, 1.0f) + 0.5f));
}

int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height() : (Engine::exists() ? Engine::get().screenHeight() : 1);
    return std::max(1, int(float(h) * std::clamp(rect.w, 0.0f, 1.0f) + 0.5f));
}

float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return glm::inverse(TRS(t->position(), t->rotation(), Vector3(1)));
}

Matrix4x4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Far is kept beyond near because both projections divide by their difference.
    float f = std::max(farClipPlane, n + 1e-3f);
    // The game's frame is left-handed with the camera looking along +Z: the LH projections.
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * view;
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // z is the view-space distance, not clip depth, which is the form ScreenToWorldPoint expects
    // back; it is negative behind the camera.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    int tw = targetTexture ? targetTexture->width() : Engine::get().screenWidth();
    int th = targetTexture ? targetTexture->height() : Engine::get().screenHeight();
    return {rect.x * float(tw) + v.x * float(pixelWidth()), rect.y * float(th) + v.y * float(pixelHeight()),
            v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    int tw = targetTexture ? targetTexture->width() : Engine::get().screenWidth();
    int th = targetTexture ? targetTexture->height() : Engine::get().screenHeight();
    // Undoes WorldToScreenPoint: with a 1920 px target and rect.x and rect.z both 0.5, pixel 1440
    // gives (1440 - 960) / 960 = 0.5, the viewport's centre.
    float vx = (screen.x - rect.x * float(tw)) / float(pixelWidth());
    float vy = (screen.y - rect.y * float(th)) / float(pixelHeight());
    Matrix4x4 proj = projectionMatrix();
    // Find the clip-space depth for a point `screen.z` metres ahead, then unproject.
    Vector4 ahead = proj * Vector4(0, 0, screen.z, 1);
    // In perspective ahead.w equals screen.z, so the distance must be non-zero there.
    float ndcZ = ahead.z / ahead.w;
    Vector4 ndc(vx * 2 - 1, vy * 2 - 1, ndcZ, 1);
    Vector4 world = glm::inverse(proj * worldToCameraMatrix()) * ndc;
    return Vector3(world) / world.w;
}

}  // namespace oto
