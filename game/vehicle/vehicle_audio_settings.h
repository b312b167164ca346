#pragma once
// The sound settings of a car, grouped by what makes the noise. Each group names its own looping
// emitter (wired on the car in its scene) and the ranges its level is mapped onto. Pitches are
// playback rates (1 = the clip as recorded), volumes 0..1 of the source.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace oto {

struct VehicleAudioEngine {
    Ref<AudioSource> audioSource;      // looping engine note
    float idleRpm = 600;               // rpm at idle, > 0
    float idlePitch = 0.25f;           // pitch at idle
    float idleVolume = 0.4f;           // volume at idle
    float maxRpm = 6000;               // red line, rpm, > idleRpm
    float maxPitch = 1.5f;             // pitch at maxRpm
    float maxVolume = 0.6f;            // volume at maxRpm (the bought exhaust raises it)
    float throttleRpmBoost = 500;      // rpm added at full throttle
    float throttleVolumeBoost = 0.4f;  // volume added at full throttle
    float wheelsToEngineRatio = 16;    // engine turns per wheel turn; the manual gearbox sets it per gear
    int gears = 5;                     // simulated forward gears, >= 2
    float gearDownRpm = 2500;          // rpm right after an up-shift
    float gearUpRpm = 5000;            // rpm at which the simulation shifts up
    float gearUpRpmRate = 5;           // rpm smoothing rate after an up-shift, 1/s
    float gearDownRpmRate = 6;         // rpm smoothing rate after a down-shift, 1/s
    float volumeChangeRateUp = 48;     // volume smoothing rate while rising, 1/s
    float volumeChangeRateDown = 16;   // volume smoothing rate while falling, 1/s
};

struct VehicleAudioEngineExtras {
    Ref<AudioSource> turboAudioSource;  // looping turbo whistle
    float turboMinRpm = 3500;           // rpm where the whistle starts
    float turboMaxRpm = 5500;           // rpm of the full whistle
    float turboMinPitch = 0.8f;
    float turboMaxPitch = 1.5f;
    float turboMaxVolume = 1;
    bool turboRequiresThrottle = true;         // the whistle only spools on throttle
    std::shared_ptr<AudioClip> turboDumpClip;  // blow-off one-shot
    float turboDumpMinRpm = 5000;              // rpm above which the valve can blow off
    float turboDumpMinInterval = 2;            // s between blow-offs
    float turboDumpMinThrottleTime = 0.3f;     // s of throttle above 0.2 before a blow-off
    float turboDumpVolume = 0.5f;
    Ref<AudioSource> transmissionAudioSource;  // looping gear whine
    float transmissionMaxRatio = 0.9f;  // 0..1 of the top engine speed in top gear where the whine peaks
    float transmissionMinPitch = 0.2f;
    float transmissionMaxPitch = 1.1f;
    float transmissionMinVolume = 0.1f;
    float transmissionMaxVolume = 0.2f;
};

struct VehicleAudioWheels {
    Ref<AudioSource> skidAudioSource;  // looping tyre squeal
    float skidMinSlip = 2;             // m/s of combined slip where the squeal starts
    float skidMaxSlip = 7;             // m/s of combined slip of the full squeal
    float skidMinPitch = 0.9f;
    float skidMaxPitch = 0.8f;  // a heavy slide squeals lower
    float skidMaxVolume = 0.75f;
    Ref<AudioSource> offroadAudioSource;  // looping gravel and grass rumble
    float offroadMinSpeed = 1;            // m/s
    float offroadMaxSpeed = 20;           // m/s
    float offroadMinPitch = 0.3f;
    float offroadMaxPitch = 2.5f;
    float offroadMinVolume = 0.3f;
    float offroadMaxVolume = 0.6f;
    std::shared_ptr<AudioClip> bumpAudioClip;  // one-shot thud of a wheel hitting a bump
    float bumpMinForceDelta = 2000;            // N of suspension force rise in one step for a bump
    float bumpMaxForceDelta = 18000;           // N of rise of the loudest bump
    float bumpMinVolume = 0.2f;
    float bumpMaxVolume = 0.6f;
};

struct VehicleAudioImpacts {
    std::shared_ptr<AudioClip> hardImpactAudioClip;  // body against something hard
    std::shared_ptr<AudioClip> softImpactAudioClip;  // body into something soft (optional)
    float minSpeed = 0.1f;                           // m/s of impact below which nothing is heard
    float maxSpeed = 10;                             // m/s of the loudest impact
    float minPitch = 0.3f;
    float maxPitch = 0.6f;
    float randomPitch = 0.2f;  // +- random pitch spread
    float minVolume = 0.7f;
    float maxVolume = 1;
    float randomVolume = 0.2f;  // +- random volume spread
};

struct VehicleAudioDrags {
    Ref<AudioSource> hardDragAudioSource;  // looping metal scrape
    Ref<AudioSource> softDragAudioSource;  // looping rub against something soft
    float minSpeed = 2;                    // m/s of scraping for the min pitch and volume
    float maxSpeed = 20;                   // m/s of the full scrape
    float minPitch = 0.6f;
    float maxPitch = 0.8f;
    float minVolume = 0.8f;
    float maxVolume = 1;
    std::shared_ptr<AudioClip> scratchAudioClip;  // one-shot scratch over a hard scrape
    float scratchRandomThreshold = 0.02f;         // 0..1 chance per frame
    float scratchMinSpeed = 2;                    // m/s
    float scratchMinInterval = 0.2f;              // s between scratches
    float scratchMinPitch = 0.7f;
    float scratchMaxPitch = 1.1f;
    float scratchMinVolume = 0.9f;
    float scratchMaxVolume = 1;
};

struct VehicleAudioWind {
    Ref<AudioSource> windAudioSource;  // looping wind rush
    float minSpeed = 3;                // m/s where the wind starts
    float maxSpeed = 30;               // m/s of the full rush
    float minPitch = 0.5f;
    float maxPitch = 1;
    float maxVolume = 0.5f;
};

}  // namespace oto
