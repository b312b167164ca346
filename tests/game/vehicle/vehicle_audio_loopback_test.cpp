// The engine note as heard: the car's audio drives a pure tone through OpenAL Soft's loopback
// device, and we measure the pitch of what comes out.
#include "platform/audio/openal_backend.h"
#include "tests/game/vehicle/vehicle_audio_test_support.h"
#include "tests/platform/audio/audio_test_support.h"

namespace oto::vehicle_audio_test {
namespace {

class EngineHeardTest : public VehicleAudioTest {
  protected:
    void SetUp() override {
        VehicleAudioTest::SetUp();
        auto backend = OpenALBackend::openLoopback(test::kRate);
        ASSERT_TRUE(backend) << "OpenAL Soft's loopback device is part of libopenal; it must open";
        loopback = backend.get();
        audioSystem().setBackend(std::move(backend));
        makeCar();
        // 200 Hz for two seconds: a whole number of cycles, so the loop is seamless.
        engineSource = addSource("Engine", test::tone(200, 2.0f));
        audio->engine.audioSource = engineSource;
    }

    // `frames` frames with the mix of each; the frequency heard over the last `measured` of them.
    double runAndMeasure(int n, int measured = 12) {
        std::vector<float> tail;
        for (int i = 0; i < n; ++i) {
            engine->frame();
            std::vector<float> part = loopback->render(test::kRate / 60);
            if (i >= n - measured)
                tail.insert(tail.end(), part.begin(), part.end());
        }
        return test::toneFrequency(test::channel(tail, 0));
    }

    OpenALBackend* loopback = nullptr;
    AudioSource* engineSource = nullptr;
};

TEST_F(EngineHeardTest, PitchRisesWithTheWheelsInFirstGearAndDropsOnTheUpShift) {
    double last = 0;
    for (float E : {300.0f, 1200.0f, 2100.0f, 3000.0f, 3900.0f, 4350.0f}) {
        SCOPED_TRACE(E);
        setDrivenSpin(spinForWheelRpm(E / 16));
        const double hz = runAndMeasure(60);
        EXPECT_EQ(audio->simulatedGear(), 1);
        // pitch 0.25..1.5 over 600..6000 rpm on a 200 Hz tone
        const double expected = 200.0 * engineSource->pitch;
        EXPECT_NEAR(hz, expected, expected * 0.02);
        EXPECT_GT(hz, last + 5) << "the note climbs as the wheels speed up";
        last = hz;
    }
    setDrivenSpin(spinForWheelRpm(4700.0f / 16));  // second gear, near its bottom
    const double afterShift = runAndMeasure(90);
    EXPECT_EQ(audio->simulatedGear(), 2);
    EXPECT_LT(afterShift, last * 0.7) << "the note falls on the up-shift";
}

TEST_F(EngineHeardTest, APausedListenerIsSilent) {
    setDrivenSpin(spinForWheelRpm(2000.0f / 16));
    engine->runFrames(30);
    loopback->render(test::kRate / 10);
    const double audible = test::rms(test::channel(loopback->render(test::kRate / 5), 0));
    ASSERT_GT(audible, 0.05);
    AudioListener::pause = true;
    engine->runFrames(3);
    loopback->render(test::kRate / 20);  // OpenAL's short fade
    EXPECT_LT(test::rms(test::channel(loopback->render(test::kRate / 5), 0)), 1e-4);
    engine->runFrames(30);  // the car's audio keeps setting pitch and volume while paused
    EXPECT_LT(test::rms(test::channel(loopback->render(test::kRate / 5), 0)), 1e-4);
    AudioListener::pause = false;
    engine->runFrames(3);
    loopback->render(test::kRate / 20);
    EXPECT_GT(test::rms(test::channel(loopback->render(test::kRate / 5), 0)), 0.05);
}

}  // namespace
}  // namespace oto::vehicle_audio_test
