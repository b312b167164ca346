#pragma once
// A rival's engine heard from the track: one looping engine note on the car, placed in the world,
// its pitch rising with the car's speed through a few simulated gears and its loudness with the gas.
// Only the engine: a rival's tyres, scrapes and wind are left to the player's own car, which is
// always the loudest thing on the track. It reads its car's VehicleController and changes nothing
// of the car; in a lean run (nothing is heard) it does nothing at all.
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace oto {

class RaceEngineNote : public Component {
  public:
    Ref<AudioSource> source;         // the engine's looping source (a child of the car)
    Ref<VehicleController> vehicle;  // the car's own when none is set
    float topSpeed = 30.0f;          // m/s at the top of the last gear
    int gears = 5;
    float idlePitch = 0.3f;   // standing
    float maxPitch = 1.35f;   // at the top of the last gear
    float gearShare = 0.35f;  // how much of the pitch each gear sweeps (the rest follows the speed)
    float pitchScale = 1.0f;  // each rival's engine a little higher or lower than the others
    float idleVolume = 0.1f;  // standing, off the gas
    float maxVolume = 0.28f;  // flat out (the player's engine is 0.35 to 0.6, heard from inside)
    float pitchRate = 8.0f;   // 1/s: how fast the note follows the speed
    float volumeRate = 6.0f;  // 1/s: and its loudness the gas

    // The note's pitch at a speed (m/s, either way), before pitchScale and smoothing.
    float PitchFor(float speed) const;
    // Its volume for a speed and a gas pedal (0..1).
    float VolumeFor(float speed, float gas) const;

    void Start() override;
    void Update() override;
};

void registerRaceEngineNoteType();

}  // namespace oto
