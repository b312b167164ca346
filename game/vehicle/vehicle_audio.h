#pragma once
// The car's voice and gauges. Reads the VehicleController on the same object every frame and turns
// it into sound: a simulated engine (its own automatic gear simulation, or the manual gearbox's
// gear), turbo whistle and blow-off, gear whine, tyre squeal and off-road rumble, body scrapes and
// scratches, wind, wheel bumps and impacts. It also turns the two dashboard needles, gives the
// exhaust bought in the garage its own engine note and plays it louder, and in the "Drift" scene
// counts and shows the drift score.
//
// Every source, clip, needle and label is optional: a missing one silences or skips only itself.
//
//   vehicle_audio.cpp         lifecycle, frame and step order, exhaust, drift display, sound helpers
//   vehicle_audio_engine.cpp  engine (automatic and manual), turbo, blow-off, transmission
//   vehicle_audio_body.cpp    tyres, drags, wind, bumps, impacts
#include <string>
#include <vector>

#include "game/vehicle/vehicle_audio_settings.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace oto {

// What the bump detection remembers per wheel between physics steps.
struct WheelAudioData {
    float lastDownforce = 0;      // N
    float lastWheelBumpTime = 0;  // physics time of the last bump, s
};

class VehicleAudio : public Component {
  public:
    using Engine = VehicleAudioEngine;
    using EngineExtras = VehicleAudioEngineExtras;
    using Wheels = VehicleAudioWheels;
    using Impacts = VehicleAudioImpacts;
    using Drags = VehicleAudioDrags;
    using Wind = VehicleAudioWind;

    Engine engine;
    EngineExtras engineExtras;
    Wheels wheels;
    Impacts impacts;
    Drags drags;
    Wind wind;

    Ref<AudioSource> audioClipTemplate;    // template object of one-shot sounds (optional)
    float skidRatioChangeRate = 40;        // smoothing rate of the skid level, 1/s
    float offroadSpeedChangeRate = 20;     // smoothing rate of the off-road speed, 1/s
    float offroadCutoutSpeed = 0.02f;      // m/s below which the rumble stops
    float dragCutoutSpeed = 0.01f;         // m/s below which the scrapes stop
    float turboRatioChangeRate = 8;        // smoothing rate of the turbo level, 1/s
    float wheelsRpmChangeRateLimit = 400;  // rpm per second the wheel speed may change at most

    Ref<Text> DriftText;       // drift score label ("Drift" scene only)
    int tempDrift = 0;         // drift score: frames of continuous sliding
    Ref<GameObject> ibre_gaz;  // engine-speed needle
    Ref<GameObject> ibre_hiz;  // road-speed needle
    float ibreX = 0;           // fixed tilt of both needles about their local x axis, degrees
    bool isManuel = false;     // manual gearbox in use (from the preferences at start)
    std::string scene;         // name of the scene active when the car started

    // The drift label never grows past this font size, and starts from kDriftFontSize.
    static constexpr int kDriftFontSize = 18;
    static constexpr int kDriftFontSizeMax = 38;
    static constexpr int kDriftMinFrames = 101;  // frames of sliding before the score shows
    static constexpr float kDriftMinSkid = 0.55f;

    // The raspy sport exhaust: a high-pass on the engine sound. No caller in code (panel buttons).
    void AbarthExhaustOn();
    void AbarthExhaustOff();
    // Extra engine volume of the bought exhaust ("egzozSound" 1..20), 0 for any other choice.
    static float egzozVolumeBoost(int choice);
    // The engine note of the bought exhaust ("egzozSound" 1..20) under assets/, empty for the stock
    // exhaust and any other choice (the engine source keeps its own clip).
    static std::string egzozClipPath(int choice);
    static constexpr int kEgzozCount = 20;
    void SetEgzozSound();

    int simulatedGear() const { return m_gear; }
    void setSimulatedGear(int gear) { m_gear = gear; }
    float simulatedEngineRpm() const { return m_engineRpm; }

    // Pieces of the frame and step (public so each can be checked on its own).
    void DoEngineAudio();
    void DoEngineAudioManuel();
    void DoEngineExtraAudio();
    void DoTireAudio();
    void DoBodyDragAudio();
    void DoWindAudio();
    void DoWheelBumpAudio();
    void DoImpactAudio();
    void UpdateDriftLabelSize();
    void ResetDrift();

    // Sound helpers.
    static void ProcessContinuousAudio(AudioSource* audio, float ratio, float minPitch, float maxPitch,
                                       float minVolume, float maxVolume);
    static void ProcessSpeedBasedAudio(AudioSource* audio, float speed, float cutoutSpeed, float minSpeed,
                                       float maxSpeed, float cutoutPitch, float minPitch, float maxPitch,
                                       float minVolume, float maxVolume);
    static void ProcessVolume(AudioSource* audio, float volume, float changeRateUp, float changeRateDown);
    // The one-shot's object, or nullptr when nothing was played.
    GameObject* PlayOneTime(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume,
                            float pitch = 1);

    // The automatic gear simulation: gear and engine rpm for an engine-side speed E (wheel rpm times
    // wheelsToEngineRatio) and the wheel rpm itself.
    struct SimulatedGear {
        int gear;
        float rpm;
    };
    static SimulatedGear SimulateGear(const Engine& engine, float wheelsRpm, float engineSideRpm);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Run-time state (public for the registry's dump and the gearbox, which writes m_gear).
    Ref<VehicleController> m_vehicle;
    float m_engineRpm = 0;
    float m_engineThrottleRpm = 0;
    float m_engineRpmDamp = 0;
    float m_wheelsRpm = 0;
    int m_gear = 0;
    int m_lastGear = 0;
    float m_skidRatio = 0;
    float m_offroadSpeed = 0;
    float m_turboRatio = 0;
    float m_lastTurboDumpTime = 0;
    float m_lastScratchTime = 0;
    float m_lastThrottleInput = 0;
    float m_lastThrottlePressedTime = 0;
    std::vector<WheelAudioData> m_audioData;

  private:
    // Shared tail of both engine variants: smoothing, the shift flag, needles and the engine sound.
    void finishEngine(float targetRpm, float roadNeedleDegrees);
    // Average spin of the driven wheels, rad/s; false when no wheel is driven.
    bool drivenWheelsSpin(float& average) const;
    int m_impactListener = 0;
};

}  // namespace oto
