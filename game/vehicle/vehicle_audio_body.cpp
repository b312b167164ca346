// VehicleAudio: tyres (squeal, off-road rumble and the drift score), body scrapes and scratches,
// wind, wheel bumps and impacts.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/localization/localization_keys.h"
#include "game/localization/localization_service.h"
#include "game/vehicle/vehicle_audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace oto {

namespace {
// Turns tyre slip, body contacts, air speed and wheel load into sound. Tyres, scrapes and wind are
// worked out once per frame, bumps once per physics step, and impacts when the controller reports
// one. The continuous noises reduce their input to a level or speed and pass it to the shared
// looping helpers, while scratches, bumps and impacts go through PlayOneTime at a world position.
// The smoothed skid level does double duty: it drives the squeal and decides whether the drift
// score keeps counting.
float rangeRatio(float v, float a, float b) {
    return a == b ? 0.0f : Mathf::Clamp01((v - a) / (b - a));
}
}  // namespace

void VehicleAudio::DoTireAudio() {
    const float dt = Time::deltaTime();
    float skidSum = 0;
    float offroadSum = 0;
    int offroadCount = 0;
    // A wheel with no ground material counts as hard ground and goes to the squeal sum. A wheel
    // over soft ground that isn't touching it adds to neither sum.
    for (const WheelData& wd : m_vehicle->wheelData) {
        const GroundMaterial* gm = wd.groundMaterial.get();
        if (gm && gm->surfaceType == SurfaceType::Soft) {
            // Soft ground rumbles instead of squealing, and only under a wheel that touches it.
            if (wd.grounded) {
                // Adding the slip lets a wheel that spins on the spot rumble even though its
                // velocity is zero.
                offroadSum += Vec3::Magnitude(wd.velocity) + std::fabs(wd.tireSlip.y);
                ++offroadCount;
            }
        } else {
            skidSum += rangeRatio(wd.combinedTireSlip, wheels.skidMinSlip, wheels.skidMaxSlip);
        }
    }
    // The skid level is a sum over the wheels, not an average, so it can pass 1; the squeal helper
    // clamps it.
    m_skidRatio = Mathf::Lerp(m_skidRatio, skidSum, Mathf::Clamp01(skidRatioChangeRate * dt));

    if (scene == "Drift") {
        // Compares the smoothed sum, so one wheel at 0.6 is enough once the level has settled, and
        // so are four at 0.15. A single frame below the limit wipes the score.
        if (m_skidRatio < kDriftMinSkid) {
            ResetDrift();
        } else {
            ++tempDrift;
            // Counts frames, not time: at 60 frames per second, 101 of them are about 1.7 s of
            // sliding.
            if (tempDrift >= kDriftMinFrames) {
                if (Text* t = DriftText.get()) {
                    t->gameObject()->SetActive(true);
                    t->text = localizedFormat(LocalizationKeys::driftPoints, {std::to_string(tempDrift)});
                }
            }
        }
    }

    ProcessContinuousAudio(wheels.skidAudioSource.get(), m_skidRatio, wheels.skidMinPitch,
                           wheels.skidMaxPitch, 0, wheels.skidMaxVolume);

    // With no wheel on soft ground the sum is already 0, and with one it is its own average, so
    // only two or more need dividing.
    if (offroadCount >= 2)
        offroadSum /= float(offroadCount);
    m_offroadSpeed = Mathf::Lerp(m_offroadSpeed, offroadSum, Mathf::Clamp01(offroadSpeedChangeRate * dt));
    ProcessSpeedBasedAudio(wheels.offroadAudioSource.get(), m_offroadSpeed, offroadCutoutSpeed,
                           wheels.offroadMinSpeed, wheels.offroadMaxSpeed, 0, wheels.offroadMinPitch,
                           wheels.offroadMaxPitch, wheels.offroadMinVolume, wheels.offroadMaxVolume);
}

void VehicleAudio::DoBodyDragAudio() {
    VehicleController* v = m_vehicle.get();
    const float s = Vec3::Magnitude(v->localDragVelocity());
    const bool hard = v->isHardDrag();
    // Both sources are served every frame, and the one that doesn't match the contact gets speed
    // 0. That is below the cutout, so changing from a hard to a soft scrape stops the old loop.
    ProcessSpeedBasedAudio(drags.hardDragAudioSource.get(), hard ? s : 0, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0, drags.minPitch, drags.maxPitch, drags.minVolume,
                           drags.maxVolume);
    ProcessSpeedBasedAudio(drags.softDragAudioSource.get(), hard ? 0 : s, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0, drags.minPitch, drags.maxPitch, drags.minVolume,
                           drags.maxVolume);

    // The chance is drawn every frame, whether or not the car scrapes, so the sequence of draws does
    // not depend on the contacts.
    const float roll = float(::oto::Engine::get().random().nextDouble());
    const float now = Time::time();
    // The chance applies per frame, so a higher frame rate tries more often; the minimum interval
    // caps how closely scratches can follow each other.
    if (drags.scratchAudioClip && s > drags.scratchMinSpeed && hard && roll < drags.scratchRandomThreshold &&
        now - m_lastScratchTime > drags.scratchMinInterval) {
        // The contact point is in the car's frame, while PlayOneTime needs a world position.
        const Vector3 at = transform()->TransformPoint(v->localDragPosition());
        PlayOneTime(drags.scratchAudioClip, at, Random::Range(drags.scratchMinVolume, drags.scratchMaxVolume),
                    Random::Range(drags.scratchMinPitch, drags.scratchMaxPitch));
        m_lastScratchTime = now;
    }
}

void VehicleAudio::DoWindAudio() {
    Rigidbody* body = m_vehicle->cachedRigidbody();
    // The body's full velocity includes sideways and vertical motion, so a falling car has wind
    // too; the controller's speed stands in when there is no body.
    const float speed = body ? Vec3::Magnitude(body->velocity()) : std::fabs(m_vehicle->speed());
    const float r = rangeRatio(speed, wind.minSpeed, wind.maxSpeed);
    ProcessContinuousAudio(wind.windAudioSource.get(), r, wind.minPitch, wind.maxPitch, 0, wind.maxVolume);
}

void VehicleAudio::DoWheelBumpAudio() {
    if (!wheels.bumpAudioClip)
        return;
    const std::vector<WheelData>& data = m_vehicle->wheelData;
    const float now = Time::time();  // physics time inside the step
    // Stops at the shorter of the two arrays, so a call made before FixedUpdate has sized the
    // records stays within them.
    for (size_t i = 0; i < data.size() && i < m_audioData.size(); ++i) {
        WheelAudioData& ad = m_audioData[i];
        const float delta = data[i].downforce - ad.lastDownforce;
        // Stored on every step, bump or not, so only a rise within a single step counts. With a
        // limit of 2000 N, going from 3000 to 5500 in one step is a bump; the same rise spread
        // over two steps of 1250 is not.
        ad.lastDownforce = data[i].downforce;
        // The pause is kept per wheel, so the rear wheels can still sound right after the front
        // ones.
        if (delta > wheels.bumpMinForceDelta && now - ad.lastWheelBumpTime > 0.03f) {
            Transform* t = data[i].transform.get();
            const Vector3 at = t ? t->position() : data[i].origin;
            const float volume = wheels.bumpMinVolume +
                                 (wheels.bumpMaxVolume - wheels.bumpMinVolume) *
                                     rangeRatio(delta, wheels.bumpMinForceDelta, wheels.bumpMaxForceDelta);
            PlayOneTime(wheels.bumpAudioClip, at, volume);
            ad.lastWheelBumpTime = now;
        }
    }
}

void VehicleAudio::DoImpactAudio() {
    VehicleController* v = m_vehicle.get();
    // This is called from the controller's impact event and not from Update, so it makes its own
    // check for a controller.
    if (!v || (!impacts.hardImpactAudioClip && !impacts.softImpactAudioClip))
        return;
    const float s = Vec3::Magnitude(v->localImpactVelocity());
    if (s <= impacts.minSpeed)
        return;
    const float r = rangeRatio(s, impacts.minSpeed, impacts.maxSpeed);
    // A soft impact falls back to the hard clip when there is no soft one, but a hard impact never
    // borrows the soft clip and stays silent without its own.
    const std::shared_ptr<AudioClip>& clip = impacts.softImpactAudioClip && !v->isHardImpact()
                                                 ? impacts.softImpactAudioClip
                                                 : impacts.hardImpactAudioClip;
    if (!clip)
        return;
    const Vector3 at = transform()->TransformPoint(v->localImpactPosition());
    // The random part can push a quiet impact below PlayOneTime's 0.01 limit, in which case
    // nothing plays.
    const float volume = impacts.minVolume + (impacts.maxVolume - impacts.minVolume) * r +
                         Random::Range(-impacts.randomVolume, impacts.randomVolume);
    const float pitch = impacts.minPitch + (impacts.maxPitch - impacts.minPitch) * r +
                        Random::Range(-impacts.randomPitch, impacts.randomPitch);
    PlayOneTime(clip, at, volume, pitch);
}

}  // namespace oto
