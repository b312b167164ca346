/*
 * Turns a car's speed and gas into the pitch and volume of its looping engine sound. PitchFor and
 * VolumeFor only calculate; Start puts the source at their standing values, and Update eases it
 * towards the current ones each frame.
 */
#include "game/race/race_engine_note.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace oto {

float RaceEngineNote::PitchFor(float speed) const {
    const float top = std::max(0.1f, topSpeed);
    const int n = std::max(1, gears);
    // The sign is dropped, so reversing sounds like driving forward. At a share of 1 the fraction
    // below would fall to 0, so the top of the last gear is set to 1 by hand.
    const float share = std::clamp(std::abs(speed) / top, 0.0f, 1.0f);
    // Where the car is in its gear: the note climbs through each gear and drops a little at a shift.
    const float inGear = share >= 1.0f ? 1.0f : share * float(n) - std::floor(share * float(n));
    const float g = std::clamp(gearShare, 0.0f, 1.0f);
    // With the defaults the second shift comes at 12 m/s, a share of 0.4: the pitch climbs to
    // about 0.94 and drops to about 0.57.
    return idlePitch + (maxPitch - idlePitch) * ((1.0f - g) * share + g * inGear);
}

float RaceEngineNote::VolumeFor(float speed, float gas) const {
    const float share = std::clamp(std::abs(speed) / std::max(0.1f, topSpeed), 0.0f, 1.0f);
    // Gas and speed weigh half each: full gas while standing gives 0.1 + 0.18 · 0.5 = 0.19.
    return idleVolume + (maxVolume - idleVolume) * (0.5f * std::clamp(gas, 0.0f, 1.0f) + 0.5f * share);
}

void RaceEngineNote::Start() {
    if (Engine::get().lean()) {
        setEnabled(false);  // nothing is heard: no note, no cost
        return;
    }
    if (!vehicle)
        vehicle = GetComponent<VehicleController>();
    if (AudioSource* s = source.get()) {
        // Set directly and before Play, so the sound does not begin at a leftover pitch and slide
        // from there.
        s->pitch = PitchFor(0) * pitchScale;
        s->volume = VolumeFor(0, 0);
        s->loop = true;
        if (!s->isPlaying())
            s->Play();
    }
}

void RaceEngineNote::Update() {
    AudioSource* s = source.get();
    const VehicleController* vc = vehicle.get();
    if (!s || !vc)
        return;
    const float dt = Time::deltaTime();
    const float pitch = PitchFor(vc->speed()) * pitchScale;
    const float volume = VolumeFor(vc->speed(), vc->throttleInput);
    // At 60 frames a second about 0.13 of the difference is closed each frame. The cap at 1 makes
    // a long frame land on the target instead of overshooting it.
    s->pitch += (pitch - s->pitch) * std::min(1.0f, pitchRate * dt);
    s->volume += (volume - s->volume) * std::min(1.0f, volumeRate * dt);
}

void registerRaceEngineNoteType() {
    Registry& r = Registry::get();
    if (r.has("RaceEngineNote"))
        return;
    r.component<RaceEngineNote>("RaceEngineNote")
        .field("source", &RaceEngineNote::source)
        .field("vehicle", &RaceEngineNote::vehicle)
        .field("topSpeed", &RaceEngineNote::topSpeed)
        .field("gears", &RaceEngineNote::gears)
        .field("idlePitch", &RaceEngineNote::idlePitch)
        .field("maxPitch", &RaceEngineNote::maxPitch)
        .field("gearShare", &RaceEngineNote::gearShare)
        .field("pitchScale", &RaceEngineNote::pitchScale)
        .field("idleVolume", &RaceEngineNote::idleVolume)
        .field("maxVolume", &RaceEngineNote::maxVolume)
        .field("pitchRate", &RaceEngineNote::pitchRate)
        .field("volumeRate", &RaceEngineNote::volumeRate);
}

}  // namespace oto
