// The car's sound model: the automatic gear simulation, the manual variant, the exhaust choice, the
// drift score, tyres on hard and soft ground, blow-off, impacts, bumps, the one-shots and the needles.
#include <algorithm>

#include "game/vehicle/ground_material_manager.h"
#include "platform/audio/audio_high_pass_filter.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "tests/game/vehicle/vehicle_audio_test_support.h"

namespace oto::vehicle_audio_test {
namespace {

// The wheel rpm tells standing, reversing and driving forward apart, while E (wheel rpm times the
// ratio) picks the forward gear and the engine speed. That is why most rows keep 100 wheel rpm and
// vary E alone.
TEST(VehicleAudioGearTable, AutomaticGearsAndEngineSpeedsWithTheDefaults) {
    const VehicleAudioEngine e;  // idle 600, shift up at 5000, down to 2500, 5 gears
    struct Case {
        float wheelsRpm, E;
        int gear;
        float rpm;
    };
    // First gear covers E from 0 to 5000 - 600 = 4400, and each later gear covers 5000 - 2500 =
    // 2500 more. With x = (E - 4400) / 2500, E = 6900 gives x = 1, so third gear starts at 2500
    // rpm. E = 14400 gives x = 4, but the gear stays at fifth and the speed goes on rising: 2500 +
    // (14400 - 11900) = 5000.
    const Case cases[] = {
        {0.5f, 8, 0, 608},  // standing: neutral, idle plus what little turns
        {-0.5f, -8, 0, 608},
        {-100, -1600, -1, 2200},  // reversing follows |E|
        {100, 3000, 1, 3600},
        {100, 4399, 1, 4999},
        {100, 4400, 2, 2500},  // first gear's end: up to second, back to 2500
        {100, 5000, 2, 3100},
        {100, 6899, 2, 4999},
        {100, 6900, 3, 2500},
        {100, 11900, 5, 2500},  // x = 3: fifth
        {100, 14400, 5, 5000},
        {100, 20000, 5, 10600},  // beyond the band in top gear: the frame clamps it to maxRpm
    };
    // The rows sit on both sides of each shift point, so an off-by-one in a comparison shows up:
    // 4399 must still be first gear at 4999 rpm and 4400 must already be second at 2500.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.E);
        const auto sim = VehicleAudio::SimulateGear(e, c.wheelsRpm, c.E);
        EXPECT_EQ(sim.gear, c.gear);
        EXPECT_NEAR(sim.rpm, c.rpm, 0.01f);
    }
}

TEST(VehicleAudioExhaust, EachChoiceAddsItsOwnVolume) {
    // Choices 1 to 15 climb by 0.05 from 0.15 to 0.85. The last five break the pattern and reuse
    // earlier amounts, so the boost can't be worked out from the index there.
    const float added[21] = {0,     0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f, 0.45f, 0.50f, 0.55f, 0.60f,
                             0.65f, 0.70f, 0.75f, 0.80f, 0.85f, 0.70f, 0.80f, 0.60f, 0.80f, 0.85f};
    for (int i = 0; i <= 20; ++i)
        EXPECT_FLOAT_EQ(VehicleAudio::egzozVolumeBoost(i), added[i]) << i;
    EXPECT_FLOAT_EQ(VehicleAudio::egzozVolumeBoost(16), VehicleAudio::egzozVolumeBoost(12));
    // A choice outside 0 to 20 adds nothing, so an unknown stored preference leaves the default
    // volume as it is.
    for (int other : {-1, 21, 1000})
        EXPECT_EQ(VehicleAudio::egzozVolumeBoost(other), 0.0f) << other;
}

// Adds nothing to the base fixture. Each test calls makeCar itself, so it can choose the scene or
// write preferences before the car's Start runs.
class VehicleAudioCarTest : public VehicleAudioTest {};

TEST_F(VehicleAudioCarTest, StartReadsTheExhaustAndTheGearboxChoice) {
    struct Case {
        int egzoz, manuel;
        float maxVolume;
        bool isManuel;
    };
    // The exhaust boost is added to the default volume of 0.6: choices 16 and 12 both give 0.6 +
    // 0.7 = 1.3, while 0 and the unknown 25 leave 0.6. For the gearbox just the value 1 means
    // manual, so 2 counts as automatic.
    for (Case c : {Case{16, 1, 1.3f, true}, Case{12, 0, 1.3f, false}, Case{0, 2, 0.6f, false},
                   Case{25, 1, 0.6f, true}}) {
        SCOPED_TRACE(c.egzoz);
        // Both preferences must be stored before the first frame, because Start reads them then.
        Prefs::SetInt("egzozSound", c.egzoz);
        Prefs::SetInt("manuelGear", c.manuel);
        makeCar();
        frames(1);
        EXPECT_FLOAT_EQ(audio->engine.maxVolume, c.maxVolume);
        EXPECT_EQ(audio->isManuel, c.isManuel);
        EXPECT_EQ(audio->scene, "Free_0");
        // The extra frame lets the old car go before the next round builds another one and points
        // the fixture's members at it.
        Destroy(carObject);
        frames(1);
    }
}

TEST_F(VehicleAudioCarTest, EnablingTheAudioTurnsOnTheControllersContactsAndListens) {
    makeCar();
    // makeCar leaves these two flags alone and switches the controller off, so it is the audio
    // component's own enabling that sets them.
    EXPECT_TRUE(vehicle->processContacts);
    EXPECT_TRUE(vehicle->computeExtendedTireData);
    EXPECT_EQ(vehicle->onImpact.listenerCount(), 1);
    audio->setEnabled(false);
    EXPECT_EQ(vehicle->onImpact.listenerCount(), 0);
    // Changed while the component is off, so the lower limit of two gears is seen to be applied on
    // enabling.
    audio->engine.gears = 1;
    audio->setEnabled(true);
    EXPECT_EQ(audio->engine.gears, 2) << "at least two gears";
    // A count of one shows that off and on again leaves a single registration. A second one would
    // play each impact twice.
    EXPECT_EQ(vehicle->onImpact.listenerCount(), 1);
}

TEST_F(VehicleAudioCarTest, AutomaticUpShiftAt4400DropsTheTargetTo2500AndAsksTheDriverToShift) {
    makeCar();
    AudioSource* eng = addSource("Engine", silentClip("engine", 1));
    audio->engine.audioSource = eng;
    // E = wheel rpm × 16: 4300 is still first gear.
    setDrivenSpin(spinForWheelRpm(4300.0f / 16));
    // Two seconds are enough for both stages: at 400 rpm/s the wheel speed needs about 0.67 s to
    // reach 268.75, and the rest lets the damped engine speed settle at 600 + 4300 = 4900.
    frames(120);
    EXPECT_EQ(audio->simulatedGear(), 1);
    EXPECT_NEAR(audio->simulatedEngineRpm(), 4900, 5);
    EXPECT_TRUE(eng->isPlaying());
    EXPECT_TRUE(eng->loop);
    // The flag is static and the earlier shift from neutral into first has already raised it.
    // Clearing it here ties the next check to the shift into second.
    DriverAnimation::gearShiftRequested = false;

    setDrivenSpin(spinForWheelRpm(4400.0f / 16));
    frames(1);  // the wheel speed may rise 400 rpm/s: 6.25 wheel rpm covers 100 engine rpm in a frame
    EXPECT_EQ(audio->simulatedGear(), 2);
    EXPECT_TRUE(DriverAnimation::gearShiftRequested);
    // An up-shift also selects its own damping rate, which governs how the engine speed falls to
    // the new target.
    EXPECT_EQ(audio->m_engineRpmDamp, audio->engine.gearUpRpmRate);
    frames(180);
    // E = 4400 is exactly where second gear begins, so the engine speed settles at the down-shift
    // value and not at 600 + 4400.
    EXPECT_NEAR(audio->simulatedEngineRpm(), 2500, 5);

    // Far beyond the band in top gear the target clamps at the red line.
    audio->wheelsRpmChangeRateLimit = 1e9f;
    // This asks for 2500 wheel rpm. At the default 400 rpm/s the climb from 275 would take over 5
    // s, longer than the 4 s run below, hence the raised limit.
    setDrivenSpin(spinForWheelRpm(40000.0f / 16));
    frames(240);
    EXPECT_EQ(audio->simulatedGear(), 5);
    // Unclamped, fifth gear would give 2500 + (40000 - 11900) = 30600 rpm.
    EXPECT_NEAR(audio->simulatedEngineRpm(), 6000, 1);
}

TEST_F(VehicleAudioCarTest, ReversingIsGearMinusOneAndFollowsTheWheels) {
    makeCar();
    // With the rate limit out of the way the wheel speed follows the spin at once, and the 240
    // frames serve to settle the engine speed.
    audio->wheelsRpmChangeRateLimit = 1e9f;
    setDrivenSpin(-spinForWheelRpm(100));
    frames(240);
    EXPECT_EQ(audio->simulatedGear(), -1);
    // The magnitude of the wheel speed counts: 100 × 16 = 1600 on top of the idle 600.
    EXPECT_NEAR(audio->simulatedEngineRpm(), 1600 + 600, 2);
}

TEST_F(VehicleAudioCarTest, WithoutADrivenWheelTheEngineIsSilent) {
    makeCar();
    AudioSource* eng = addSource("Engine", silentClip("engine", 1));
    audio->engine.audioSource = eng;
    // The driven wheels stand still here, and the engine sound must still run at idle. This proves
    // that the silence below comes from the missing drive and not from the missing speed.
    frames(2);
    EXPECT_TRUE(eng->isPlaying());
    for (WheelData& wd : vehicle->wheelData)
        wd.wheel.drive = false;
    frames(1);
    EXPECT_FALSE(eng->isPlaying());
}

TEST_F(VehicleAudioCarTest, ManualNeutralRevsFreelyAndAGearFollowsTheWheels) {
    makeCar();
    audio->isManuel = true;
    // Start runs in this frame and overwrites isManuel with the stored choice, so the value that
    // counts is the one written afterwards.
    frames(1);
    audio->isManuel = true;  // Start read the preference (0)
    audio->setSimulatedGear(0);
    // In neutral the throttle takes the place of the road wheels and drives the simulated wheel
    // speed up to 500. The engine would then turn at 600 + 8000 = 8600 rpm, which the clamp brings
    // down to 6000.
    vehicle->throttleInput = 1;
    frames(600);
    EXPECT_NEAR(audio->m_wheelsRpm, 500, 1) << "free revving in neutral";
    EXPECT_NEAR(audio->simulatedEngineRpm(), 6000, 1) << "600 + 500 × 16, clamped";
    vehicle->throttleInput = 0;
    // Letting go of the throttle brings the free wheel speed back to zero, so the engine returns
    // to idle.
    frames(600);
    EXPECT_NEAR(audio->simulatedEngineRpm(), 600, 2);

    audio->setSimulatedGear(1);
    // In manual mode the ratio is set from outside. Here 3.7 × 3.5 = 12.95, so 80 wheel rpm gives
    // 600 + 1036 = 1636; the default ratio of 16 would give 1880.
    audio->engine.wheelsToEngineRatio = 3.7f * 3.5f;
    setDrivenSpin(spinForWheelRpm(80));
    frames(600);
    EXPECT_EQ(audio->simulatedGear(), 1) << "the manual variant never picks a gear";
    EXPECT_NEAR(audio->simulatedEngineRpm(), 600 + 80 * 3.7f * 3.5f, 2);
}

TEST_F(VehicleAudioCarTest, NeedlesShowEngineAndRoadSpeed) {
    makeCar();
    GameObject* rpmNeedle = GameObject::Create("ibre_gaz");
    GameObject* speedNeedle = GameObject::Create("ibre_hiz");
    audio->ibre_gaz = rpmNeedle;
    audio->ibre_hiz = speedNeedle;
    // ibreX becomes the x angle of both needles. The y angle is fixed at 180 and the reading goes
    // into z.
    audio->ibreX = 20;
    // The controller is switched off, so this speed stays as written. It is negative to show that
    // the needle drops the sign.
    vehicle->m_speed = -10;
    frames(1);
    auto expectRotation = [](GameObject* g, Vector3 euler) {
        const Quaternion want = Quat::Euler(euler);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(g->transform()->localRotation(), want)), 1.0f, 1e-5f) << g->name;
    };
    // The engine needle's angle is the rpm divided by 57.29578: 3000 rpm would stand at about 52.4
    // degrees.
    expectRotation(rpmNeedle, {20, 180, audio->simulatedEngineRpm() / kRadToDeg});
    // At 10 m/s the automatic car's needle stands at 40 degrees, while the manual one below stands
    // at 10 × 3.6 = 36.
    expectRotation(speedNeedle, {20, 180, 40});
    audio->isManuel = true;
    frames(1);
    expectRotation(speedNeedle, {20, 180, 36});  // manual: km/h as degrees
}

// ---- the drift score

class DriftScoreTest : public VehicleAudioTest {
  protected:
    // The score depends on the scene's name, so the car is made in "Drift". The label starts
    // hidden, which lets the tests see the audio component switch it on.
    void SetUp() override {
        VehicleAudioTest::SetUp();
        registerUiTypes();
        makeCar("Drift");
        GameObject* label = GameObject::Create("DriftText");
        text = label->AddComponent<Text>();
        label->SetActive(false);
        audio->DriftText = text;
    }
    // Set by SetUp and owned by its label object, not by the fixture.
    Text* text = nullptr;
};

TEST_F(DriftScoreTest, AHundredFramesOfSlidingShowNothingTheHundredAndFirstShowsTheScore) {
    // Slip 7 is the top of the skid range, so all four wheels squeal fully and their levels add up
    // well past the 0.55 threshold. The count then goes up by one per frame, starting with the
    // first.
    setSlip(7);
    frames(100);
    EXPECT_EQ(audio->tempDrift, 100);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->fontSize, 18);
    frames(1);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->text, "POINT: 101");
    EXPECT_EQ(text->fontSize, 19) << "the label starts growing the frame it shows";
    // The font gains one point per frame from 18, so it reaches 38 in sliding frame 120. The score
    // has no such limit and runs on to 141.
    frames(40);
    EXPECT_EQ(text->text, "POINT: 141");
    EXPECT_EQ(text->fontSize, 38) << "grows to 38 and stops";

    setSlip(0);  // straightening: the skid level falls below 0.55 within a few frames
    // The skid level is smoothed and doesn't drop in the same frame as the slip, so the reset
    // needs a few frames.
    frames(10);
    EXPECT_EQ(audio->tempDrift, 0);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->fontSize, 18);
}

TEST_F(DriftScoreTest, TouchingAnObstacleResetsTheScore) {
    setSlip(7);
    // More than 100 sliding frames, so the label is showing and there is something to reset.
    frames(120);
    ASSERT_TRUE(text->gameObject()->activeSelf());
    GameObject* cone = GameObject::Create("Cone");
    Collision hit;
    hit.gameObject = cone;
    // The handler is called directly with a hand-made collision, and no frame runs before the
    // checks. Whatever changes is therefore the handler's own doing and not the per-frame scoring.
    audio->OnCollisionEnter(hit);
    EXPECT_TRUE(text->gameObject()->activeSelf()) << "only obstacles tagged engel";
    cone->tag = "engel";
    audio->OnCollisionEnter(hit);
    EXPECT_EQ(audio->tempDrift, 0);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->fontSize, 18);
}

TEST_F(VehicleAudioCarTest, OutsideTheDriftSceneNoScoreIsKept) {
    makeCar("Free_1");
    setSlip(7);
    // In the Drift scene 150 such frames would already show a score, so the zero is due to the
    // scene name.
    frames(150);
    EXPECT_EQ(audio->tempDrift, 0);
}

// ---- tyres

TEST_F(VehicleAudioCarTest, SoftGroundRumblesInsteadOfSquealingAndAirborneHardWheelsStillSqueal) {
    makeCar();
    GameObject* grounds = GameObject::Create("Grounds");
    auto* manager = grounds->AddComponent<GroundMaterialManager>();
    // Entry 0 keeps the default surface and serves as the hard ground below; entry 1 is the soft
    // one.
    manager->groundMaterials.resize(2);
    manager->groundMaterials[1].surfaceType = SurfaceType::Soft;
    AudioSource* skid = addSource("Skid", silentClip("skid", 1));
    AudioSource* offroad = addSource("Offroad", silentClip("offroad", 1));
    audio->wheels.skidAudioSource = skid;
    audio->wheels.offroadAudioSource = offroad;

    for (WheelData& wd : vehicle->wheelData) {
        wd.groundMaterial = {manager, 1};
        // Beyond the skid range's upper end of 7, so on hard ground each of these wheels would
        // squeal fully.
        wd.combinedTireSlip = 10;
        // The rumble speed of each wheel becomes |velocity| + |longitudinal slip| = 8 + 2 = 10.
        // All four match, so their mean is 10 as well.
        wd.velocity = {0, 0, 8};
        wd.tireSlip = {0, 2};
    }
    // A full second, because both values are smoothed towards their targets.
    frames(60);
    EXPECT_EQ(audio->m_skidRatio, 0.0f) << "a soft-surface wheel adds no skid, however it slides";
    EXPECT_NEAR(audio->m_offroadSpeed, 10, 0.01f) << "the mean of |velocity| + |longitudinal slip|";
    EXPECT_TRUE(offroad->isPlaying());

    // Wheel 0 is far above the range and adds 1, although it is off the ground. Wheel 1 adds (4.5
    // - 2) / (7 - 2) = 0.5, which makes the 1.5 checked below.
    vehicle->wheelData[0].groundMaterial = {manager, 0};  // hard, and in the air
    vehicle->wheelData[0].grounded = false;
    vehicle->wheelData[1].groundMaterial = {};      // no material: hard
    vehicle->wheelData[1].combinedTireSlip = 4.5f;  // half way from 2 to 7
    vehicle->wheelData[2].grounded = false;         // soft but airborne: neither
    frames(60);
    EXPECT_NEAR(audio->m_skidRatio, 1.5f, 1e-3f) << "the skid levels add up, they are not averaged";
    // Wheel 3 is the one left that is soft and grounded. Dividing by all four wheels would give
    // 2.5 instead of 10.
    EXPECT_NEAR(audio->m_offroadSpeed, 10, 0.01f) << "one soft wheel counted: its own sum";
    EXPECT_TRUE(skid->isPlaying());
    // The sum of 1.5 is limited to 1 when it is turned into sound, so volume and pitch stop at
    // their top values.
    EXPECT_FLOAT_EQ(skid->volume, 0.75f) << "ratio clamped to 1";
    EXPECT_FLOAT_EQ(skid->pitch, 0.8f);

    for (WheelData& wd : vehicle->wheelData)
        wd.grounded = false;
    // With no soft wheel on the ground the rumble speed sinks smoothly, so the source stops after
    // a while and not at once.
    frames(60);
    EXPECT_FALSE(offroad->isPlaying()) << "below the cut-out the rumble stops";
}

// ---- helpers

TEST_F(VehicleAudioCarTest, SpeedBasedSoundFadesInAboveTheCutOutAndStopsBelowIt) {
    makeCar();
    AudioSource* s = addSource("Scrape", silentClip("scrape", 1));
    struct Case {
        float speed;
        bool playing;
        float pitch, volume;
    };
    // cut-out 1, min 3, max 11; cut-out pitch 0.2, pitches 0.6..1, volumes 0.5..0.9
    const Case cases[] = {{2, true, 0.4f, 0.25f},
                          {3, true, 0.6f, 0.5f},
                          {7, true, 0.8f, 0.7f},
                          {20, true, 1.0f, 0.9f},
                          {0.5f, false, 1.0f, 0.9f}};
    // The order of the rows matters. Speed 2 lies half way from the cut-out to the minimum: pitch
    // between 0.2 and 0.6 gives 0.4, volume between 0 and 0.5 gives 0.25. Speed 7 is half way from
    // 3 to 11. The last row merely stops the source, so it still shows the pitch and volume left
    // by the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        VehicleAudio::ProcessSpeedBasedAudio(s, c.speed, 1, 3, 11, 0.2f, 0.6f, 1, 0.5f, 0.9f);
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->pitch, c.pitch, 1e-5f);
        EXPECT_NEAR(s->volume, c.volume, 1e-5f);
    }
    // The ratio 3 is clamped to 1, giving the upper pitch and volume. The source was stopped by
    // the last row above, so the call must also start it again.
    VehicleAudio::ProcessContinuousAudio(s, 3, 0.5f, 1.5f, 0.1f, 0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->pitch, 1.5f);
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
    VehicleAudio::ProcessSpeedBasedAudio(nullptr, 5, 1, 3, 11, 0, 0, 1, 0, 1);  // a missing source is fine
}

TEST_F(VehicleAudioCarTest, OneShotLivesForItsClipLengthOverPitch) {
    makeCar();
    auto clip = silentClip("tick", 0.5f);
    GameObject* shot = audio->PlayOneTime(clip, {1, 2, 3}, 0.8f, 2.0f);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->name, "One shot audio");
    EXPECT_EQ(shot->transform()->parent(), carObject->transform());
    AudioSource* s = shot->GetComponent<AudioSource>();
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->dopplerLevel, 0.0f);
    EXPECT_EQ(s->pitch, 2.0f);
    EXPECT_EQ(s->volume, 0.8f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(Vec3::Distance(shot->transform()->position(), {1, 2, 3}), 0, 1e-5f);
    // The clip lasts 0.5 / 2 = 0.25 s at this pitch. One check falls before that and one after, at
    // 0.3 s.
    engine->runSeconds(0.2);
    EXPECT_EQ(oneShots(), 1);
    engine->runSeconds(0.1);  // 0.5 s ÷ pitch 2
    EXPECT_EQ(oneShots(), 0);

    EXPECT_EQ(audio->PlayOneTime(clip, {}, 0.005f), nullptr) << "inaudible: nothing made";
    // The lifetime is the length divided by the pitch, so a pitch this small would keep the object
    // for 0.5 / 0.005 = 100 s.
    EXPECT_EQ(audio->PlayOneTime(clip, {}, 1, 0.005f), nullptr);
    EXPECT_EQ(audio->PlayOneTime(nullptr, {}, 1), nullptr);
}

TEST_F(VehicleAudioCarTest, OneShotWithATemplateIsACloneBesideTheTemplate) {
    makeCar();
    GameObject* holder = GameObject::Create("Sfx");
    GameObject* tpl = GameObject::Create("ShotTemplate");
    // The template hangs under its own holder and not under the car, so the test can tell which
    // parent the clone takes.
    tpl->transform()->SetParent(holder->transform(), false);
    AudioSource* ts = tpl->AddComponent<AudioSource>();
    ts->playOnAwake = false;
    // An unusual value that marks the settings as coming from the template.
    ts->minDistance = 7;
    audio->audioClipTemplate = ts;
    GameObject* shot = audio->PlayOneTime(silentClip("tick", 0.5f), {4, 0, 0}, 1);
    ASSERT_TRUE(shot);
    // It has to be a separate object, since a one-shot is removed when its clip ends and the
    // template is needed again.
    EXPECT_NE(shot, tpl);
    EXPECT_EQ(shot->transform()->parent(), holder->transform());
    EXPECT_EQ(shot->GetComponent<AudioSource>()->minDistance, 7.0f);
    EXPECT_NEAR(shot->transform()->position().x, 4, 1e-5f);
}

// ---- blow-off

class BlowOffTest : public VehicleAudioTest {
  protected:
    void SetUp() override {
        VehicleAudioTest::SetUp();
        makeCar();
        audio->engineExtras.turboDumpClip = silentClip("dump", 0.3f);
        // Start has to run before isManuel is set, or it would replace it with the stored choice.
        frames(1);
        audio->isManuel = true;  // the gearbox sets the gear; above 5000 rpm in any gear
        audio->setSimulatedGear(2);
        audio->wheelsRpmChangeRateLimit = 1e9f;
        vehicle->throttleInput = 1;
        setDrivenSpin(spinForWheelRpm(5600.0f / 16));  // 600 + 5600 = 6200, clamped 6000
        // Three seconds let the engine speed settle at the clamp and keep the throttle held for
        // longer than a blow-off needs. The tests thus begin with each condition met except the
        // shift or the lift.
        engine->runSeconds(3);
        ASSERT_GT(audio->simulatedEngineRpm(), 5000);
        ASSERT_EQ(oneShots(), 0) << "no shift, no lift: no blow-off";
    }
    // This just writes the gear. The audio notices the change in its next frame, so callers run a
    // frame before they count. The engine speed stays above 5000, since the wheel ratio doesn't
    // change with the gear.
    void shiftUp() { audio->setSimulatedGear(audio->simulatedGear() + 1); }
};

TEST_F(BlowOffTest, AnUpShiftAfterHeldThrottleBlowsOffAtMostEveryTwoSeconds) {
    shiftUp();
    frames(1);
    EXPECT_EQ(oneShots(), 1);
    engine->runSeconds(1.0);
    shiftUp();
    frames(1);
    EXPECT_EQ(oneShots(), 0) << "within 2 s of the last one: none (and the first is over)";
    // About 2.2 s after the first blow-off but 1.2 s after the refused shift. The sound plays, so
    // a refused shift doesn't restart the two-second wait.
    engine->runSeconds(1.2);
    shiftUp();
    frames(1);
    EXPECT_EQ(oneShots(), 1);
}

TEST_F(BlowOffTest, TheThrottleMustHaveBeenHeldForMoreThanAThirdOfASecond) {
    // A slow lift to 0.1 (no blow-off from the lift itself), then full throttle again.
    for (int i = 0; i < 60; ++i) {
        // The lift runs at 0.9 per second, against 60 per second in the sharp-lift test, so it
        // ends the held throttle without a sound of its own.
        vehicle->throttleInput = 1 - 0.9f * float(i + 1) / 60;
        frames(1);
    }
    ASSERT_EQ(oneShots(), 0);
    vehicle->throttleInput = 1;
    engine->runSeconds(0.2);
    shiftUp();
    frames(1);
    EXPECT_EQ(oneShots(), 0);
    // Together with the first 0.2 s the throttle has now been held for about 0.4 s, past the third
    // of a second. The shift refused in between hasn't reset the hold time.
    engine->runSeconds(0.2);
    shiftUp();
    frames(1);
    EXPECT_EQ(oneShots(), 1);
}

TEST_F(BlowOffTest, ADownShiftOrALowEngineDoesNotBlowOff) {
    audio->setSimulatedGear(1);
    frames(1);
    EXPECT_EQ(oneShots(), 0) << "down-shift";
    audio->setSimulatedGear(0);
    frames(1);
    audio->setSimulatedGear(1);
    frames(1);
    EXPECT_EQ(oneShots(), 0) << "from neutral is no up-shift";

    // The wheels now give 600 + 4000 = 4600 rpm. The throttle is still held and the shift goes
    // from first to second, so the engine speed alone rules the sound out.
    setDrivenSpin(spinForWheelRpm(4000.0f / 16));
    engine->runSeconds(3);
    ASSERT_LT(audio->simulatedEngineRpm(), 5000);
    shiftUp();
    frames(1);
    EXPECT_EQ(oneShots(), 0) << "below 5000 rpm";
}

TEST_F(BlowOffTest, LiftingOffSharplyBlowsOff) {
    vehicle->throttleInput = 0;  // 1 → 0 in one frame: -60 per second
    // The gear stays in second, so the one-shot comes from the throttle's fall.
    frames(1);
    EXPECT_EQ(oneShots(), 1);
}

// ---- impacts and bumps

TEST_F(VehicleAudioCarTest, ImpactsPlayTheClipOfTheirHardness) {
    // No frame is run in this test: the listener is already registered when the car is switched
    // on, and the test raises the event itself.
    makeCar();
    auto hard = silentClip("hard", 1);
    auto soft = silentClip("soft", 1);
    // Gives the clip of the first one-shot under the car, or null when there is none.
    auto played = [&]() -> std::shared_ptr<AudioClip> {
        for (Transform* c : carObject->transform()->children())
            if (c->gameObject()->name == "One shot audio")
                return c->gameObject()->GetComponent<AudioSource>()->clip;
        return nullptr;
    };
    auto impact = [&](Vector3 velocity, int hardness) {
        // Works on a copy of the child list, because destroying a child changes the list being
        // walked. Earlier shots are removed at once, so played() can't find a stale one.
        for (Transform* c : std::vector<Transform*>(carObject->transform()->children()))
            if (c->gameObject()->name == "One shot audio")
                DestroyImmediate(c->gameObject());
        // The controller is off, so the test fills in the impact sums that the listener reads
        // during the call.
        vehicle->m_sumImpactVelocity = velocity;
        vehicle->m_sumImpactHardness = hardness;
        vehicle->onImpact.Invoke();
        return played();
    };
    EXPECT_EQ(impact({0, 0, 5}, 1), nullptr) << "no clips: nothing";
    audio->impacts.hardImpactAudioClip = hard;
    EXPECT_EQ(impact({0, 0, 5}, -1), hard) << "no soft clip: the hard one";
    audio->impacts.softImpactAudioClip = soft;
    EXPECT_EQ(impact({0, 0, 5}, -1), soft);
    // Hardness 0 counts as hard; the soft clip needs a negative sum.
    EXPECT_EQ(impact({0, 0, 5}, 0), hard);
    EXPECT_EQ(impact({0, 0.05f, 0}, 1), nullptr) << "too slow";

    // Without the random spread, volume and pitch have exact values to compare.
    audio->impacts.randomPitch = audio->impacts.randomVolume = 0;
    vehicle->m_sumImpactPosition = {0, 0, 2};
    ASSERT_EQ(impact({0, 0, 10}, 1), hard);
    AudioSource* s = nullptr;
    for (Transform* c : carObject->transform()->children())
        if (c->gameObject()->name == "One shot audio")
            s = c->gameObject()->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->volume, 1.0f);
    EXPECT_FLOAT_EQ(s->pitch, 0.6f);
    EXPECT_NEAR(s->transform()->position().z, 2, 1e-5f);
}

TEST_F(VehicleAudioCarTest, AWheelBumpIsASuddenRiseOfItsSuspensionForce) {
    makeCar();
    audio->wheels.bumpAudioClip = silentClip("bump", 1);
    // These frames last 0.02 s, so the effect of one change of force can be seen after each of
    // them.
    engine->frame(0.02);  // Start
    engine->frame(0.02);  // the first physics step of the audio
    EXPECT_EQ(audio->m_audioData.size(), 4u);
    vehicle->wheelData[0].downforce = 1500;
    engine->frame(0.02);
    EXPECT_EQ(oneShots(), 0) << "a rise of 1500 N is no bump";
    // The rise counts, not the force itself: 11500 - 1500 = 10000 N. That is half way up the
    // volume range, hence 0.2 + 0.4 × 0.5 = 0.4.
    vehicle->wheelData[0].downforce = 1500 + 10000;
    engine->frame(0.02);
    ASSERT_EQ(oneShots(), 1);
    EXPECT_NEAR(carObject->transform()->GetChild(0)->GetComponent<AudioSource>()->volume, 0.2f + 0.4f * 0.5f,
                1e-4f);
    // The force has to fall before it can rise again, and the fall makes no sound. The first
    // one-shot lasts a second, so it is still counted at the end.
    vehicle->wheelData[0].downforce = 0;
    engine->frame(0.02);
    vehicle->wheelData[0].downforce = 20000;
    engine->frame(0.02);
    EXPECT_EQ(oneShots(), 2) << "0.04 s later the wheel can bump again";
    // The audio keeps one record per wheel. Keeping four for two wheels would leave records that
    // no longer match the controller's list.
    vehicle->wheelData.resize(2);
    engine->frame(0.02);
    EXPECT_EQ(audio->m_audioData.size(), 2u) << "remade for the new wheel count";
}

// ---- exhaust filter and the shift flag's consumer

TEST_F(VehicleAudioCarTest, TheSportExhaustIsAHighPassOnTheEngineSound) {
    makeCar();
    audio->AbarthExhaustOn();  // no engine source: nothing to filter
    AudioSource* eng = addSource("Engine", silentClip("engine", 1));
    audio->engine.audioSource = eng;
    // Switching off before the filter exists must not create one.
    audio->AbarthExhaustOff();
    EXPECT_EQ(eng->gameObject()->GetComponent<AudioHighPassFilter>(), nullptr);
    audio->AbarthExhaustOn();
    auto* f = eng->gameObject()->GetComponent<AudioHighPassFilter>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cutoffFrequency, 400.0f);
    EXPECT_EQ(f->highpassResonanceQ, 10.0f);
    // Off disables the filter and leaves it on the object, so the next On finds it again and
    // doesn't stack a second one.
    audio->AbarthExhaustOff();
    EXPECT_FALSE(f->enabled());
    audio->AbarthExhaustOn();
    EXPECT_TRUE(f->enabled());
    EXPECT_EQ(eng->gameObject()->GetComponents<AudioHighPassFilter>().size(), 1u);
}

TEST_F(VehicleAudioCarTest, TheDriverReachesForTheLeverWhenTheGearChanges) {
    makeCar();
    GameObject* figure = GameObject::Create("Driver");
    figure->transform()->SetParent(carObject->transform(), false);
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetParent(figure->transform(), false);
    hand->transform()->setLocalPosition({0, 0, 0});
    GameObject* lever = GameObject::Create("Lever");
    lever->transform()->SetParent(carObject->transform(), false);
    // The driver's figure stands at the car's origin, so the lever lies 0.3 from the hand's rest
    // position in the hand's own coordinates too.
    lever->transform()->setLocalPosition({0.3f, 0, 0});
    auto* anim = figure->AddComponent<DriverAnimation>();
    anim->hand = hand->transform();
    anim->gearLever = lever->transform();
    frames(2);
    EXPECT_FALSE(anim->shifting());

    audio->wheelsRpmChangeRateLimit = 1e9f;
    setDrivenSpin(spinForWheelRpm(100));  // neutral → first
    float furthest = 0;
    bool sawFlag = false;
    // Half a second covers the whole reach and return. The hand is back at rest by the end, so the
    // largest distance and the shifting state are recorded along the way.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        sawFlag = sawFlag || anim->shifting();
        furthest = std::max(furthest, hand->transform()->localPosition().x);
    }
    EXPECT_TRUE(sawFlag);
    // The request is a static flag raised by the audio and cleared by the animation. Left
    // standing, it would start another reach.
    EXPECT_FALSE(DriverAnimation::gearShiftRequested) << "the driver took the request";
    EXPECT_GT(furthest, 0.25f) << "the hand reached the lever";
    EXPECT_FALSE(anim->shifting());
    EXPECT_NEAR(hand->transform()->localPosition().x, 0, 1e-5f) << "and came back";
}

}  // namespace
}  // namespace oto::vehicle_audio_test

namespace oto::vehicle_audio_test {
namespace {

TEST_F(VehicleAudioCarTest, ASceneFileWiresTheSourcesAndTunesTheRecords) {
    // The engine source is named by its path, although the child it belongs to comes later in the
    // file, so the reference has to be resolved after the objects exist.
    const Json scene = Json::parse(R"({"name": "Drift", "objects": [
      {"name": "Car",
       "components": [{"type": "VehicleAudio",
                       "engine": {"audioSource": "Car/EngineSound", "idleRpm": 800, "gears": 6},
                       "wheels": {"bumpAudioClip": "sounds/wheel_bump.wav"},
                       "impacts": {"hardImpactAudioClip": "sounds/impact_hard.wav"},
                       "ibreX": 12}],
       "children": [{"name": "EngineSound",
                     "components": [{"type": "AudioSource", "clip": "sounds/engine_loop.wav",
                                     "playOnAwake": false}]}]}]})");
    ASSERT_TRUE(engine->loadSceneFromJson(scene, "car_audio.json"));
    VehicleAudio* a = engine->find("Car")->GetComponent<VehicleAudio>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->engine.idleRpm, 800.0f);
    EXPECT_EQ(a->engine.gears, 6);
    EXPECT_EQ(a->engine.maxRpm, 6000.0f) << "fields the file leaves out keep their defaults";
    EXPECT_EQ(a->engine.audioSource.get(), engine->find("Car/EngineSound")->GetComponent<AudioSource>());
    ASSERT_TRUE(a->wheels.bumpAudioClip);
    // The clip's name is the file name without folder and extension.
    EXPECT_EQ(a->wheels.bumpAudioClip->name(), "wheel_bump");
    EXPECT_EQ(a->ibreX, 12.0f);

    // References to objects inside the copied car must point into the copy, while clips are shared
    // assets and stay the same pointer.
    GameObject* copy = Instantiate(engine->find("Car"));
    VehicleAudio* b = copy->GetComponent<VehicleAudio>();
    EXPECT_EQ(b->engine.idleRpm, 800.0f);
    EXPECT_EQ(b->engine.audioSource->gameObject()->transform()->parent(), copy->transform())
        << "a cloned car plays through its own engine source";
    EXPECT_EQ(b->impacts.hardImpactAudioClip, a->impacts.hardImpactAudioClip);
}

}  // namespace
}  // namespace oto::vehicle_audio_test
