// The music fade-in: 0.02 per second of game time up to the slider's value, then it holds, even
// when the slider goes down; it goes on when the slider goes up.
#include <gtest/gtest.h>

#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/in_level/manager_audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/support/engine_fixture.h"

namespace oto::test {
namespace {

// Runs the music fade of Manager_Audio on a small scene built in code, with the engine stepping
// game time and the tests reading the source's volume back. MusicScene makes the music object
// first, then hands it and the slider to the component before any frame runs. Its two flags leave
// out the slider or the source, so the warning cases share the same setup. The log and the time
// scale are static, so the constructor resets both and the destructor puts the scale back to 1
// after a test that pauses.
struct MusicScene {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/in_level";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    Slider* slider = nullptr;
    AudioSource* music = nullptr;
    Manager_Audio* fade = nullptr;

    explicit MusicScene(float sliderValue, bool withSlider = true, bool withSource = true) {
        registerInLevelTypes();
        Log::clear();
        Time::setTimeScale(1);
        GameObject* audios = GameObject::Create("Audios");
        if (withSource) {
            music = audios->AddComponent<AudioSource>();
            music->loop = true;
        }
        fade = GameObject::Create("UIManager")->AddComponent<Manager_Audio>();
        fade->Audios = audios;
        if (withSlider) {
            slider = GameObject::Create("MusicSlider")->AddComponent<Slider>();
            slider->setValue(sliderValue);
            fade->audioMusicSlider = slider;
        }
    }
    ~MusicScene() { Time::setTimeScale(1); }
};

TEST(Manager_Audio, TheMusicReachesTheSliderInAbout25SecondsAndStaysThere) {
    MusicScene s(0.5f);
    s.engine.frame();
    EXPECT_FLOAT_EQ(s.music->volume, 0) << "starts from silence";
    // Ten seconds at 0.02 per second give 0.2; the 15 seconds after that add 0.3 and reach the
    // slider's 0.5.
    s.engine.runSeconds(10);
    EXPECT_NEAR(s.music->volume, 0.2f, 0.005f);
    s.engine.runSeconds(15);
    EXPECT_NEAR(s.music->volume, 0.5f, 0.005f);
    s.engine.runSeconds(35);
    EXPECT_NEAR(s.music->volume, 0.5f, 0.001f);
    EXPECT_LE(s.music->volume, 0.5f) << "never above the slider";
    EXPECT_FLOAT_EQ(s.fade->vol, 0.5f);

    // Read from the source instead of written as 0.5, because the fade may stop a fraction below
    // the slider.
    const float held = s.music->volume;
    s.slider->setValue(0.2f);
    s.engine.runSeconds(5);
    EXPECT_FLOAT_EQ(s.music->volume, held) << "does not follow the slider down";
    EXPECT_FLOAT_EQ(s.fade->vol, 0.2f);

    s.slider->setValue(0.8f);
    // Five seconds add 0.1 to the held 0.5, so the fade resumes from where it stopped and not from
    // the slider's 0.2.
    s.engine.runSeconds(5);
    EXPECT_NEAR(s.music->volume, 0.6f, 0.005f) << "the fade goes on up to the new value";
}

TEST(Manager_Audio, TheFadeHoldsWhileTheGameIsPaused) {
    MusicScene s(1.0f);
    s.engine.runSeconds(5);
    EXPECT_NEAR(s.music->volume, 0.1f, 0.005f);
    Time::setTimeScale(0);
    // Taken from the component because the source's volume can be one step behind when the pause
    // begins.
    const float reached = s.fade->BackGroundAudios;
    s.engine.runSeconds(10);
    EXPECT_FLOAT_EQ(s.fade->BackGroundAudios, reached);
    EXPECT_FLOAT_EQ(s.music->volume, reached) << "the volume catches up with the fade's last step, no more";
}

TEST(Manager_Audio, AMissingSliderOrMusicSourceIsReportedOnce) {
    struct Case {
        bool withSlider, withSource;
        const char* message;
    };
    for (Case c : {Case{false, true, "no music slider"}, Case{true, false, "no AudioSource"}}) {
        MusicScene s(0.5f, c.withSlider, c.withSource);
        // Thirty frames let a warning given in each frame show up as a count above 1.
        s.engine.runFrames(30);
        int count = 0;
        for (const LogLine& l : Log::lines())
            count += l.level == LogLevel::Warning && l.message.find(c.message) != std::string::npos;
        EXPECT_EQ(count, 1) << c.message;
        if (c.withSource) {
            EXPECT_FLOAT_EQ(s.music->volume, 1) << "the source is left as it was";
        }
    }
}

}  // namespace
}  // namespace oto::test
