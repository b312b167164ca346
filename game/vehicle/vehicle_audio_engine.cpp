// VehicleAudio: the engine note (automatic gear simulation or the manual gearbox's gear), the
// dashboard needles, the turbo whistle and blow-off and the transmission whine.
#include <algorithm>
#include <cmath>

#include "game/vehicle/vehicle_audio.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/sdk/driver_animation.h"

namespace oto {

namespace {
// Derives the engine note from the wheels: the average spin of the driven wheels becomes a
// rate-limited wheel rpm, then a target engine rpm, which finishEngine smooths and turns into
// needle angles, pitch and volume. The automatic variant also picks the gear, while the manual one
// takes m_gear as it finds it. The turbo, blow-off and whine build on the resulting rpm and gear,
// so they must run later in the same frame. Gear changes are seen by comparing m_gear with
// m_lastGear, which the caller updates once all of this is done.
constexpr float kRadToDeg = 57.29578f;
float rangeRatio(float v, float a, float b) {
    return a == b ? 0.0f : Mathf::Clamp01((v - a) / (b - a));
}
}  // namespace

// Leaves average untouched when it returns false; both callers then stop the engine sound and keep
// the last gear and rpm.
bool VehicleAudio::drivenWheelsSpin(float& average) const {
    float sum = 0;
    int count = 0;
    for (const WheelData& wd : m_vehicle->wheelData) {
        if (wd.wheel.drive) {
            sum += wd.angularVelocity;
            ++count;
        }
    }
    if (count == 0)
        return false;
    average = sum / float(count);
    return true;
}

// Every gear above the first sweeps the same band from gearDownRpm to gearUpRpm. With idle 600,
// down 3500 and up 5000, first gear ends at 4400 and the band is 1500. A speed of 6650 gives x =
// 1.5, so gear 3 at 3500 + 750 = 4250 rpm. gearUpRpm must be above gearDownRpm, or the division by
// the band breaks down.
VehicleAudio::SimulatedGear VehicleAudio::SimulateGear(const Engine& e, float wheelsRpm, float E) {
    const float firstGearTop = e.gearUpRpm - e.idleRpm;  // engine-side speed where first gear ends
    const float band = e.gearUpRpm - e.gearDownRpm;      // rpm swept by every gear above the first
    // Below 1 rpm the car counts as standing, which also keeps tiny back-and-forth wheel movements
    // from flicking between reverse and first.
    if (std::fabs(wheelsRpm) < 1)
        return {0, std::fabs(E) + e.idleRpm};
    if (E < 0)
        return {-1, std::fabs(E) + e.idleRpm};
    if (E < firstGearTop)
        return {1, E + e.idleRpm};
    const float x = (E - firstGearTop) / band;
    const int g = int(x) + 2;
    // Past the last band the top gear holds and its rpm climbs on beyond gearUpRpm; DoEngineAudio
    // limits it to maxRpm.
    if (g > e.gears)
        return {e.gears, e.gearDownRpm + (E - firstGearTop) - band * float(e.gears - 2)};
    return {g, e.gearDownRpm + std::clamp(E - firstGearTop - band * std::floor(x), 0.0f, band)};
}

void VehicleAudio::DoEngineAudio() {
    float average = 0;
    if (!drivenWheelsSpin(average)) {
        if (AudioSource* s = engine.audioSource.get())
            s->Stop();
        return;
    }
    // Dividing degrees per second by 6 gives rpm, so 10 rad/s is about 95.5. The step limit keeps
    // a wheel that suddenly locks or spins from making the note jump: at 400 rpm per second, a
    // 0.02 s frame moves it by at most 8.
    m_wheelsRpm = Mathf::MoveTowards(m_wheelsRpm, average * kRadToDeg / 6.0f,
                                     wheelsRpmChangeRateLimit * Time::deltaTime());
    const float E = m_wheelsRpm * engine.wheelsToEngineRatio;
    const SimulatedGear sim = SimulateGear(engine, m_wheelsRpm, E);
    m_gear = sim.gear;
    finishEngine(std::clamp(sim.rpm, 10.0f, engine.maxRpm), std::fabs(4.0f * m_vehicle->speed()));
}

void VehicleAudio::DoEngineAudioManuel() {
    float average = 0;
    if (!drivenWheelsSpin(average)) {
        if (AudioSource* s = engine.audioSource.get())
            s->Stop();
        return;
    }
    if (m_gear == 0) {
        // Neutral: the engine revs freely on the throttle.
        const float target = m_vehicle->throttleInput > 0 ? 500.0f : 0.0f;
        // Closes about 2% of the gap in a 0.02 s frame, so free revs rise and fall slowly. The
        // target is a wheel rpm and still goes through wheelsToEngineRatio below.
        m_wheelsRpm = Mathf::Lerp(m_wheelsRpm, target, Mathf::Clamp01(Time::deltaTime()));
    } else {
        m_wheelsRpm = Mathf::MoveTowards(m_wheelsRpm, average * kRadToDeg / 6.0f,
                                         wheelsRpmChangeRateLimit * Time::deltaTime());
    }
    // The absolute value makes reverse rev upwards from idle like the forward gears.
    const float target = std::clamp(engine.idleRpm + std::fabs(m_wheelsRpm * engine.wheelsToEngineRatio),
                                    10.0f, engine.maxRpm);
    // The road-speed needle's scale here is km/h as degrees.
    finishEngine(target, std::fabs(3.6f * m_vehicle->speed()));
}

void VehicleAudio::finishEngine(float targetRpm, float roadNeedleDegrees) {
    const float dt = Time::deltaTime();
    float rate = m_engineRpmDamp;
    if (m_gear != m_lastGear) {
        rate = m_gear > m_lastGear ? engine.gearUpRpmRate : engine.gearDownRpmRate;
        // Kept after the shift, so the rate chosen here stays in use until the next gear change.
        m_engineRpmDamp = rate;
        DriverAnimation::gearShiftRequested = true;
    }
    const float f = Mathf::Clamp01(rate * dt);
    m_engineRpm = Mathf::Lerp(m_engineRpm, targetRpm, f);
    m_engineThrottleRpm =
        Mathf::Lerp(m_engineThrottleRpm, m_vehicle->throttleInput * engine.throttleRpmBoost, f);

    // The needle turns one degree per 57.3 rpm, so 3000 rpm is about 52 degrees. The throttle
    // boost is left out of it and affects only the sound.
    if (GameObject* n = ibre_gaz.get())
        n->transform()->setLocalRotation(Quat::Euler(ibreX, 180, m_engineRpm / kRadToDeg));
    if (GameObject* n = ibre_hiz.get())
        n->transform()->setLocalRotation(Quat::Euler(ibreX, 180, roadNeedleDegrees));

    AudioSource* s = engine.audioSource.get();
    if (!s)
        return;
    // Throttle lifts the apparent rpm, so the pitch rises under load before the wheels gain speed.
    const float ratio = rangeRatio(m_engineRpm + m_engineThrottleRpm, engine.idleRpm, engine.maxRpm);
    s->pitch = engine.idlePitch + (engine.maxPitch - engine.idlePitch) * ratio;
    if (!s->isPlaying())
        s->Play();
    s->loop = true;
    const float volume = engine.idleVolume + ratio * (engine.maxVolume - engine.idleVolume) +
                         std::fabs(m_vehicle->throttleInput) * engine.throttleVolumeBoost;
    // Pitch is set directly, but volume is eased towards its target, faster or slower depending on
    // direction.
    ProcessVolume(s, volume, engine.volumeChangeRateUp, engine.volumeChangeRateDown);
}

void VehicleAudio::DoEngineExtraAudio() {
    const EngineExtras& x = engineExtras;
    const float dt = Time::deltaTime();
    const float throttle = m_vehicle->throttleInput;

    float r = rangeRatio(m_engineRpm, x.turboMinRpm, x.turboMaxRpm);
    if (x.turboRequiresThrottle)
        r *= Mathf::Clamp01(throttle);
    m_turboRatio = Mathf::Lerp(m_turboRatio, r, Mathf::Clamp01(turboRatioChangeRate * dt));
    ProcessContinuousAudio(x.turboAudioSource.get(), m_turboRatio, x.turboMinPitch, x.turboMaxPitch, 0,
                           x.turboMaxVolume);

    const float now = Time::time();
    if (x.turboDumpClip && now - m_lastTurboDumpTime > x.turboDumpMinInterval &&
        m_engineRpm > x.turboDumpMinRpm) {
        // Both gears must be forward ones, so pulling away from neutral or reverse isn't taken for
        // an upshift. A release needs a fast drop: from 0.9 to 0.4 in 0.02 s is -25 per second and
        // passes the -20 limit.
        const bool upShift = m_lastGear > 0 && m_gear > 0 && m_gear > m_lastGear;
        // A paused frame (dt 0) is no throttle movement at all.
        const bool release = throttle < 0.5f && dt > 0 && (throttle - m_lastThrottleInput) / dt < -20;
        // Holds the last time the throttle was seen below 0.2. It is copied before the update
        // because a full release sets it to now, which would make the throttle look as if it had
        // been held for no time and suppress the blow-off.
        const float pressedSince = m_lastThrottlePressedTime;
        if (throttle < 0.2f)
            m_lastThrottlePressedTime = now;
        if ((release || upShift) && now - pressedSince > x.turboDumpMinThrottleTime) {
            AudioSource* turbo = x.turboAudioSource.get();
            const Vector3 at = turbo ? turbo->transform()->position() : transform()->position();
            PlayOneTime(x.turboDumpClip, at, x.turboDumpVolume);
            m_lastTurboDumpTime = now;
        }
    }

    // Measures road speed against the whole gear range, so the whine doesn't drop at a shift. With
    // maxRpm 6000, 5 gears and a ratio of 0.6 the full level is at 18000, and 9000 gives 0.5.
    const float whine = std::fabs(m_wheelsRpm * engine.wheelsToEngineRatio) /
                        (engine.maxRpm * float(engine.gears) * x.transmissionMaxRatio);
    ProcessContinuousAudio(x.transmissionAudioSource.get(), whine, x.transmissionMinPitch,
                           x.transmissionMaxPitch, x.transmissionMinVolume, x.transmissionMaxVolume);
}

}  // namespace oto
