#pragma once
// A view into the scene: the player's chase camera, the rear-view mirror camera (drawing into a
// render texture) and menu cameras. Cameras draw in order of `depth`, lowest first; each clears its
// target as `clearFlags` says, so a camera with a higher depth and Depth clearing draws over
// another.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
  public:
    ~Camera() override;

    float fieldOfView = 60;      // vertical, degrees, 1..179
    float nearClipPlane = 0.3f;  // metres, > 0
    float farClipPlane = 1000;   // metres, > nearClipPlane
    // Clear colour for SolidColor; the sky gradient of the scene settings for Skybox.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in metres, for orthographic
    float depth = 0;             // draw order, lower first
    int cullingMask = -1;        // bit per layer that this camera draws
    Vector4 rect{0, 0, 1, 1};    // viewport x, y, width, height as fractions of the target, 0..1
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    // Size of the target (render texture or screen) scaled by `rect`, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    // Depth maps to -1..1 (OpenGL clip space).
    Matrix4x4 projectionMatrix() const;
    // Pixels from the bottom-left of the target, z = metres in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // x, y pixels from the bottom-left; z = metres in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    // The first enabled camera tagged "MainCamera"; nullptr when there is none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;

  private:
    size_t m_slot = SIZE_MAX;
};

}  // namespace oto
