#pragma once
// The on-screen steering wheel. A finger (or the mouse) that comes down on the wheel grabs it; the
// wheel then turns by how far the finger travels round its centre, up to maximumAngle either way,
// and springs back to the middle at wheelFreeSpeed once let go. Every steering scheme writes the one
// shared angle wheelAngle, which the input bridge reads every physics step.
//
// Two coordinate systems meet here: touches and the mouse count from the bottom-left corner of the
// screen, y up (wheelCenter); the immediate-mode GUI that draws the wheel counts from the top-left,
// y down (wheelPosition).
#include <memory>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/ui/rect.h"
#include "platform/ui/texture.h"

namespace oto {

class steer : public Component {
  public:
    // The wheel turned as far as it goes, degrees either way: the arrows and the keys stop there, a
    // lean of 1 g reaches it, and the input bridge divides by it to get the car's steering input.
    static constexpr float kFullLock = 500.0f;
    // Steering angle shared by every scheme, degrees: positive = wheel turned anticlockwise (left);
    // ±kFullLock is full lock. Cleared by the level managers when a level ends.
    static inline float wheelAngle = 0.0f;
    // A finger or the mouse holds the wheel.
    static inline bool wheelBeingHeld = false;
    // Speed at which a released wheel returns to the middle, degrees per second, > 0 (from full lock
    // in a second; a speed, not the lock itself).
    static inline float wheelFreeSpeed = 500.0f;

    // Below this distance from the centre, pixels, a finger no longer turns the wheel: its angle
    // round the centre jumps about wildly there.
    static constexpr float kDeadZone = 20.0f;

    float maximumAngle = kFullLock;  // the wheel's limit either way, degrees, >= 0
    // The wheel of the "steering wheel on the right" layout: its square (drawing and touch area) is
    // the left layout's mirrored onto the right edge of the screen.
    bool rightLayout = false;
    Vector2 deltaPivot{0.0f, 0.0f};  // drawing pivot offset from the rectangle's centre, GUI pixels
    std::shared_ptr<Texture> wheelTexture;

    // Run-time state (worked out when the wheel starts, then tracked every frame).
    Rect wheelPosition;               // the wheel's square, GUI pixels (top-left origin, y down)
    Vector2 wheelCenter{0.0f, 0.0f};  // its centre, screen pixels (bottom-left origin, y up)
    float wheelTempAngle = 0.0f;      // the finger's angle round the centre last frame, degrees
    int touchId = -1;                 // finger that holds the wheel

    float GetAngle() const { return wheelAngle; }

    // A screen point (bottom-left origin) is on the wheel.
    bool isOnWheel(const Vector2& screenPoint) const;
    // Unsigned angle, degrees 0..180, between straight up and the point as seen from the centre.
    float fingerAngle(const Vector2& screenPoint) const;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    // A full-screen ad (or the app going to the background) covers the game: the wheel is neither
    // drawn over it nor turned by fingers meant for the ad.
    void OnApplicationPause(bool paused) override { m_covered = paused; }

  private:
    bool m_covered = false;
};

}  // namespace oto
