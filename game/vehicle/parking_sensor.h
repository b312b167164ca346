#pragma once
// The parking sensor: short rays from the bumpers find the nearest obstacle in front of the car or
// behind it (the end the car is driving or about to drive towards; both ends while it stands), and
// the sensor beeps faster the closer it is — a steady tone in the last few centimetres — and fills a
// small distance bar on the HUD. It only works at parking pace and while the driving controls are
// on screen. A lean run (nothing shown, nothing heard) leaves it off.
//
// Eight rays per end, cast at bumper height in the car's own frame against everything but the car
// itself and triggers: six straight out across the bumper, closer together than a cone is wide, and
// two from the corners turned outwards.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace oto {

class VehicleController;

class ParkingSensor : public Component {
  public:
    // Where the bumpers are, in the car's frame (metres): their z, half the car's width, the height.
    float frontBumper = 2.05f;
    float rearBumper = -2.05f;
    float halfWidth = 0.8f;
    float height = 0.45f;
    float range = 1.8f;           // m: nothing further away beeps
    float steadyDistance = 0.3f;  // m: closer than this the beep becomes a steady tone
    float fastInterval = 0.12f;   // s between beeps at the steady distance
    float slowInterval = 0.75f;   // s between beeps at the edge of the range
    float activeSpeed = 4.0f;     // m/s: faster than this the sensor is quiet
    float cornerAngle = 35.0f;    // degrees the corner rays turn outwards
    int layerMask = ~0;

    Ref<AudioSource> beepSource;  // plays `beep` once per beep
    std::shared_ptr<AudioClip> beep;
    Ref<Image> bar;             // filled by closeness: empty at `range`, full on contact
    Ref<GameObject> barGroup;   // shown while something is in range
    Ref<GameObject> onlyWhile;  // the driving controls: hidden, the sensor is quiet

    // Run-time state.
    float distance = -1;  // m to the nearest obstacle in range this frame; -1 none
    float sinceBeep = 0;
    int beeps = 0;  // beeps played so far (for tests and the dump)

    void OnEnable() override;
    void Update() override;

    // This frame's casts: the distance to the nearest obstacle in range at the active end(s), or -1.
    float Measure();
    // Seconds between beeps at distance `d` (0 for the steady tone, -1 when out of range).
    float IntervalFor(float d) const;

  private:
    float castEnd(float z, float sign);
    VehicleController* m_vehicle = nullptr;
};

}  // namespace oto
