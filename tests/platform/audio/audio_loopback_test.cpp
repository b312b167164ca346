// The whole chain, model to OpenAL Soft, heard through the loopback device: we render the mix and
// measure pitch, level, filtering and panning in it.
#include "tests/platform/audio/audio_test_support.h"

namespace oto::test {
namespace {

class LoopbackTest : public AudioTest {
  protected:
    // The raw pointer is taken before the move, because the unique pointer is empty afterwards.
    void SetUp() override {
        AudioTest::SetUp();
        auto backend = OpenALBackend::openLoopback(kRate);
        ASSERT_TRUE(backend) << "OpenAL Soft's loopback device is part of libopenal; it must open";
        loopback = backend.get();
        audioSystem().setBackend(std::move(backend));
    }

    // One frame (the system pushes the model), then `seconds` of mix with the first 50 ms dropped
    // (OpenAL ramps gains in over the first few milliseconds).
    std::vector<float> frameThenRender(double seconds = 0.5) {
        // The frame comes first so that changes the test has just made are in the mix. No further
        // frame runs while rendering, so the model stands still for the whole stretch.
        engine->frame();
        std::vector<float> out = loopback->render(int(seconds * kRate));
        // The mix is interleaved stereo, so 50 ms is kRate / 20 frames of two floats. A call for
        // 0.5 s returns 0.45 s, and `seconds` must be at least 0.05 or the erase would run past
        // the end.
        out.erase(out.begin(), out.begin() + 2 * (kRate / 20));
        return out;
    }

    // Frames of 1/60 s with the matching stretch of mix after each, as a running game would hear.
    std::vector<float> runAndRender(int frames, const std::function<void(int)>& beforeFrame = {}) {
        std::vector<float> all;
        for (int i = 0; i < frames; ++i) {
            if (beforeFrame)
                beforeFrame(i);
            engine->frame();
            std::vector<float> part = loopback->render(kRate / 60);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    // Borrowed: the audio system owns the backend, so this is valid only while that backend stays
    // installed.
    OpenALBackend* loopback = nullptr;
};

TEST_F(LoopbackTest, PitchScalesTheFrequencyHeard) {
    struct Case {
        float pitch;
        double expectedHz;
    };
    for (Case c : {Case{0.5f, 220}, Case{1, 440}, Case{2, 880}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = addSource("Tone", tone(440, 2.0f));
        s->pitch = c.pitch;
        s->Play();
        // At pitch 2 the 2 s clip lasts 1 s, still longer than the 0.5 s rendered, so the tone
        // does not run out while it is measured.
        std::vector<float> left = channel(frameThenRender(), 0);
        EXPECT_NEAR(toneFrequency(left), c.expectedHz, c.expectedHz * 0.005);
        Destroy(s->gameObject());
        // Lets the engine act on the Destroy, so this tone is not mixed into the next case.
        engine->frame();
    }
}

TEST_F(LoopbackTest, SilenceWhereTheGameAsksForIt) {
    AudioSource* s = addSource("Tone", tone(440, 2.0f));
    s->Play();
    const double audible = rms(channel(frameThenRender(0.3), 0));
    ASSERT_GT(audible, 0.1) << "the unmuted tone must be heard, or the silence checks prove nothing";

    struct Case {
        const char* what;
        std::function<void()> set, reset;
    };
    // Each entry undoes its own change, because the cases share one source and the listener's
    // pause and volume are static, so they would carry over into later cases.
    const Case cases[] = {
        {"volume 0", [&] { s->volume = 0; }, [&] { s->volume = 1; }},
        {"mute", [&] { s->mute = true; }, [&] { s->mute = false; }},
        {"listener paused", [] { AudioListener::pause = true; }, [] { AudioListener::pause = false; }},
        {"listener volume 0", [] { AudioListener::volume = 0; }, [] { AudioListener::volume = 1; }},
        {"source paused", [&] { s->Pause(); }, [&] { s->UnPause(); }},
        {"stopped", [&] { s->Stop(); }, [&] { s->Play(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        std::vector<float> out = frameThenRender(0.3);
        // At least 60 dB below the audible level asserted above, since 1e-4 is a thousandth of
        // 0.1.
        EXPECT_LT(rms(channel(out, 0)), 1e-4);
        EXPECT_LT(rms(channel(out, 1)), 1e-4);
        c.reset();
        // Hearing the old level again shows that the case silenced the sound without losing it,
        // and gives the next case a sounding source to start from.
        EXPECT_NEAR(rms(channel(frameThenRender(0.3), 0)), audible, audible * 0.05) << "sound comes back";
    }
}

TEST_F(LoopbackTest, HighPassFilterCutsLowTonesAndPassesHighOnes) {
    struct Case {
        float toneHz;
        double minCutDb, maxCutDb;
    };
    // The exhaust setting: 400 Hz cutoff, Q 10. A second-order high-pass there takes 24 dB from
    // 100 Hz, 12 dB from 200 Hz, 3 dB at the cutoff and nothing from 2 kHz; ours should be close.
    const Case cases[] = {{100, 15, 30}, {200, 9, 16}, {400, 1.5, 6}, {2000, -0.5, 0.5}};
    for (Case c : cases) {
        SCOPED_TRACE(c.toneHz);
        AudioSource* s = addSource("Exhaust", tone(c.toneHz, 2.0f));
        s->Play();
        // The level without the filter is the reference, so the cut is a ratio and does not depend
        // on how loud the tone or the mix is.
        const double open = rms(channel(frameThenRender(), 0));
        // Added while the source plays; the next frame has to pick it up without a new Play.
        auto* hp = s->gameObject()->AddComponent<AudioHighPassFilter>();
        hp->cutoffFrequency = 400;
        hp->highpassResonanceQ = 10;
        const double filtered = rms(channel(frameThenRender(), 0));
        // The sign is turned so that a loss is positive. At 2 kHz the range reaches down to -0.5
        // to allow a slight gain.
        const double cutDb = -decibels(filtered / open);
        EXPECT_GE(cutDb, c.minCutDb);
        EXPECT_LE(cutDb, c.maxCutDb);
        // The component stays attached, so this checks the enabled flag and not its removal.
        hp->setEnabled(false);
        EXPECT_NEAR(rms(channel(frameThenRender(), 0)), open, open * 0.02) << "a disabled filter passes all";
        Destroy(s->gameObject());
        engine->frame();
    }
}

TEST_F(LoopbackTest, ThreeDSourceIsLouderOnTheListenersSide) {
    struct Case {
        const char* what;
        float listenerYaw;
        Vector3 source;
        bool louderRight;
    };
    // At yaw 0 the listener looks along +Z with +X on the right. Yaw 90 turns the view to +X and
    // the right side to -Z, so a source at {0, 0, -5} is on the right. The turned cases catch a
    // listener orientation that is ignored or mirrored, which those at yaw 0 would miss.
    const Case cases[] = {
        {"facing +Z, source to the right", 0, {5, 0, 0}, true},
        {"facing +Z, source to the left", 0, {-5, 0, 0}, false},
        {"facing -Z, source at +X is on the left", 180, {5, 0, 0}, false},
        {"facing +X, source at -Z is on the right", 90, {0, 0, -5}, true},
        {"facing +Z, source ahead and right", 0, {3, 0, 4}, true},
    };
    AudioListener* listener = addListener();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener->transform()->setEulerAngles({0, c.listenerYaw, 0});
        AudioSource* s = addSource("Horn", tone(440, 2.0f), c.source, 1.0f);
        s->minDistance = 10;  // no falloff at 5 m: only the panning differs
        s->Play();
        std::vector<float> out = frameThenRender();
        const double left = rms(channel(out, 0)), right = rms(channel(out, 1));
        if (c.louderRight) {
            // The factor of 1.5 asks for a clear difference, about 3.5 dB, without fixing the
            // exact panning law.
            EXPECT_GT(right, left * 1.5);
        } else {
            EXPECT_GT(left, right * 1.5);
        }
        Destroy(s->gameObject());
        engine->frame();
    }
}

// OpenAL Soft's stereo mix gives a sound behind the listener less level than the same sound ahead,
// which shows that "ahead" in our frame (+Z) arrives as ahead in OpenAL's (-Z).
TEST_F(LoopbackTest, SoundAheadIsFullerThanBehind) {
    AudioListener* listener = addListener();
    struct Case {
        float listenerYaw;
        Vector3 ahead, behind;
    };
    // The second case turns listener and positions together, so ahead must follow the listener's
    // facing and not the world's +Z.
    for (Case c : {Case{0, {0, 0, 5}, {0, 0, -5}}, Case{90, {5, 0, 0}, {-5, 0, 0}}}) {
        SCOPED_TRACE(c.listenerYaw);
        listener->transform()->setEulerAngles({0, c.listenerYaw, 0});
        AudioSource* s = addSource("Horn", tone(440, 2.0f), c.ahead, 1.0f);
        s->minDistance = 10;
        // The source jumps 10 m between two frames below; with Doppler on, that would be taken for
        // very fast motion.
        s->dopplerLevel = 0;
        s->Play();
        // One channel is enough, because both positions lie on the listener's middle line.
        const double ahead = rms(channel(frameThenRender(), 0));
        s->transform()->setPosition(c.behind);
        const double behind = rms(channel(frameThenRender(), 0));
        EXPECT_GT(ahead, behind * 1.2);
        Destroy(s->gameObject());
        engine->frame();
    }
}

TEST_F(LoopbackTest, SpatialBlendMovesFromCentredToPlaced) {
    addListener();
    AudioSource* s = addSource("Engine", tone(440, 2.0f), {5, 0, 0});
    s->minDistance = 10;
    s->Play();
    double lastShare = 0;
    // The order matters: each blend is compared with the one before it, and 0 comes first to set
    // the starting share.
    for (float blend : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(blend);
        s->spatialBlend = blend;
        std::vector<float> out = frameThenRender();
        const double left = rms(channel(out, 0)), right = rms(channel(out, 1));
        // The right channel's part of the total: 0.5 is centred and 1 is fully right. Being a
        // ratio, it ignores changes in overall loudness between blends.
        const double share = right / (left + right);
        if (blend == 0) {
            EXPECT_NEAR(share, 0.5, 0.01) << "a 2D sound sits in the middle";
        } else {
            EXPECT_GT(share, lastShare + 0.01) << "more blend, further right";
        }
        lastShare = share;
    }
}

TEST_F(LoopbackTest, LoudnessFallsWithDistanceLikeTheRolloff) {
    addListener();
    struct Case {
        AudioRolloffMode mode;
        float nearM, farM;
        double expectedRatio;  // far / near
    };
    // Near is at minDistance, where the level is full. Logarithmic gives 2 / 8 = 0.25 at 8 m, and
    // linear gives (100 - 51) / (100 - 2) = 0.5 at 51 m.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 2, 8, 0.25},  // min / distance
        {AudioRolloffMode::Linear, 2, 51, 0.5},       // halfway from 2 m to 100 m
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Both positions are straight ahead, so panning is the same for near and far and cancels
        // out of the ratio.
        AudioSource* s = addSource("Horn", tone(440, 2.0f), {0, 0, c.nearM}, 1.0f);
        s->minDistance = 2;
        s->maxDistance = 100;
        s->rolloffMode = c.mode;
        s->Play();
        const double nearLevel = rms(channel(frameThenRender(), 0));
        s->transform()->setPosition({0, 0, c.farM});
        s->dopplerLevel = 0;  // the jump is no motion
        const double farLevel = rms(channel(frameThenRender(), 0));
        EXPECT_NEAR(farLevel / nearLevel, c.expectedRatio, c.expectedRatio * 0.05);
        Destroy(s->gameObject());
        engine->frame();
    }
}

TEST_F(LoopbackTest, ApproachingSourceSoundsHigherByTheDopplerLevel) {
    addListener();
    const float speed = AudioSystem::kSpeedOfSound / 10;  // metres per second, towards the listener
    struct Case {
        float dopplerLevel;
        double expectedHz;
    };
    // An approaching source is heard at f / (1 - level * v / c). With v / c = 0.1 that is 440 /
    // 0.9, about 489 Hz, at level 1, and 440 / 0.8 = 550 Hz at level 2.
    for (Case c : {Case{0, 440}, Case{1, 440 / 0.9}, Case{2, 440 / 0.8}}) {
        SCOPED_TRACE(c.dopplerLevel);
        AudioSource* s = addSource("Car", tone(440, 3.0f), {0, 0, 60}, 1.0f);
        s->dopplerLevel = c.dopplerLevel;
        // The source starts 60 m away and stays within this distance, so its level holds steady
        // and only the pitch changes.
        s->minDistance = 100;
        s->Play();
        std::vector<float> out = runAndRender(40, [&](int) {
            Vector3 p = s->transform()->position();
            // Frames last 1/60 s, so a step of speed / 60 per frame makes the intended speed.
            s->transform()->setPosition(p - Vector3(0, 0, speed / 60));
        });
        // Drops 10 of the 40 frames, two floats per sample frame, which leaves 0.5 s to measure.
        out.erase(out.begin(), out.begin() + 2 * 10 * (kRate / 60));  // past the first frames
        EXPECT_NEAR(toneFrequency(channel(out, 0)), c.expectedHz, 2.0);
        Destroy(s->gameObject());
        engine->frame();
    }
}

TEST_F(LoopbackTest, OneShotsOverlapAndEndOnTheirOwn) {
    // No clip of its own, so what is heard comes from the one-shots alone.
    AudioSource* s = addSource("Horn", nullptr);
    auto beep = tone(440, 0.2f, 0.25f);
    s->PlayOneShot(beep);
    // 6 frames are 0.1 s, well inside the 0.2 s beep. The 10 after it bring the total to 16
    // frames, about 0.27 s, by when it must have ended.
    const double one = rms(channel(runAndRender(6), 0));
    runAndRender(10);
    // An assertion, because a one-shot still playing would add to the level of the pair measured
    // next.
    ASSERT_EQ(s->playingOneShots(), 0) << "a 0.2 s one-shot is over after 16 frames";
    s->PlayOneShot(beep);
    s->PlayOneShot(beep);
    // Both start in the same frame, so their waves line up and the amplitude doubles. The same
    // 6-frame stretch as before is measured, which keeps the ratio fair.
    const double two = rms(channel(runAndRender(6), 0));
    EXPECT_GT(one, 0.05);
    EXPECT_NEAR(two / one, 2.0, 0.1) << "two in phase add up";
    runAndRender(10);
    EXPECT_EQ(s->playingOneShots(), 0);
    EXPECT_LT(rms(channel(runAndRender(3), 0)), 1e-4);
}

TEST_F(LoopbackTest, StereoClipKeepsItsChannels) {
    // Zeroed by the constructor, and the loop fills only the even slots, so the right channel
    // stays silent. A mix-down to mono would put the tone in both outputs and fail the last check.
    std::vector<float> data(size_t(kRate) * 2);
    for (int i = 0; i < kRate; ++i)
        data[size_t(2 * i)] = 0.5f * float(std::sin(kTwoPi * 440 * i / kRate));
    AudioSource* s = addSource("Music", AudioClip::Create("left only", kRate, 2, kRate, data));
    s->Play();
    std::vector<float> out = frameThenRender();
    EXPECT_GT(rms(channel(out, 0)), 0.2);
    EXPECT_LT(rms(channel(out, 1)), 0.01);
}

}  // namespace
}  // namespace oto::test
