// The audio model as game code and headless runs see it: playback time, one-shots, pausing, and what
// the AudioSystem hands the back-end each frame.
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "tests/platform/audio/audio_test_support.h"

namespace oto::test {
namespace {

using SourceModel = AudioTest;

// Drives audio sources and a listener frame by frame and checks both the state game code reads and
// the calls a back-end receives. A test adds sources, plays them and runs frames of 1/60 s. The
// frame after Play() starts the voice without moving its time on, so n frames give (n - 1) / 60 s
// of playback. Many tests swap in a RecordingBackend, which counts calls and keeps a live voice's
// last parameters. Its only() expects exactly one live voice, so the tables that use it destroy
// their source and run a frame before the next row.
TEST_F(SourceModel, NonLoopingClipEndsAfterLengthOverPitchOfRealTime) {
    // The clip is 1 s long, so endsAfter is 1 / pitch whatever the time scale: pitch 3 at time
    // scale 0.5 gives 1/3 s, not 2/3 s.
    struct Case {
        float pitch;
        float timeScale;
        double endsAfter;  // seconds
    };
    // Audio runs on real time: a time scale of 0 does not hold it.
    const Case cases[] = {{1, 1, 1.0}, {2, 1, 0.5}, {0.5f, 1, 2.0}, {1, 0, 1.0}, {3, 0.5f, 1.0 / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
        Time::setTimeScale(c.timeScale);
        AudioSource* s = addSource("Beep", tone(440, 1.0f), {0, 0, 0}, 0, false);
        s->pitch = c.pitch;
        s->Play();
        engine->frame();  // starts
        double elapsed = 0;
        // Stops one frame short of the end. At pitch 2 the clip lasts 30 frames, so 29 run here
        // with the source still playing. The 1e-6 keeps rounding in the summed elapsed from
        // letting the last frame in.
        while (elapsed + 1.0 / 60 < c.endsAfter - 1e-6) {
            engine->frame();
            elapsed += 1.0 / 60;
            ASSERT_TRUE(s->isPlaying()) << "still playing after " << elapsed << " s";
        }
        // The playback position counts seconds of the clip, not of the clock: at pitch 2, 29
        // frames give 29 / 60 * 2 = 0.967 s.
        EXPECT_NEAR(s->time(), elapsed * c.pitch, 1e-3);
        // The clip's end falls on the first of these frames. The second is slack for rounding, so
        // the test does not depend on which of the two ends it.
        engine->frame();
        engine->frame();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0);
        Destroy(s->gameObject());
        engine->frame();
    }
    // The last row left the scale at 0.5.
    Time::setTimeScale(1);
}

// Covers the two rules for a looping source: its time is taken modulo the clip length, and the
// pitch sent to the back-end is held within 0.01 to 3, with 1 standing in for a value that is not
// a number.
TEST_F(SourceModel, LoopingClipWrapsAndPitchIsClampedIntoRange) {
    RecordingBackend& rec = useRecordingBackend();
    AudioSource* s = addSource("Engine", tone(440, 0.5f));
    s->Play();
    // The first of the 46 frames only starts the voice, so 45 / 60 = 0.75 s pass, and 0.75 - 0.5
    // leaves 0.25 s.
    engine->runFrames(46);  // 0.75 s at pitch 1: once round a 0.5 s loop and halfway again
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    EXPECT_TRUE(rec.only().params.loop);

    // What the game sets against what the voice gets. The source keeps playing through the rows,
    // so a new pitch must reach a voice already running.
    struct Case {
        float pitch, heard;
    };
    // Zero and negative pitches become the lower bound instead of stopping or reversing the clip.
    // NAN needs a rule of its own because comparisons with it are false, so a plain clamp could
    // let it through.
    for (Case c : {Case{-1, 0.01f}, Case{0, 0.01f}, Case{5, 3}, Case{1.25f, 1.25f}, Case{NAN, 1}}) {
        s->pitch = c.pitch;
        engine->frame();
        EXPECT_FLOAT_EQ(rec.only().params.pitch, c.heard) << "pitch " << c.pitch;
    }
}

// Pausing keeps the voice alive in the back-end and only marks it paused, so UnPause() goes on
// from the held time. Play() on a source that is already playing drops that voice and starts a new
// one at 0.
TEST_F(SourceModel, PauseHoldsTimeAndPlayRestarts) {
    RecordingBackend& rec = useRecordingBackend();
    AudioSource* s = addSource("Music", tone(440, 10.0f));
    s->Play();
    engine->runFrames(31);
    const float held = s->time();
    EXPECT_NEAR(held, 0.5f, 1e-3);

    s->Pause();
    engine->runFrames(30);
    EXPECT_FALSE(s->isPlaying());
    // only() also proves that the pause did not give the voice up.
    EXPECT_TRUE(rec.only().paused);
    EXPECT_FLOAT_EQ(s->time(), held);

    s->UnPause();
    engine->runFrames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(rec.only().paused);
    // The 30 frames after UnPause() count in full, 30 / 60 = 0.5 s, as no starting frame is needed
    // for a voice that already exists.
    EXPECT_NEAR(s->time(), held + 0.5f, 1e-3);

    s->Play();  // from the start again, on a fresh voice
    engine->frame();
    // One start from the first Play() and one from this one. only() on the next line would fail if
    // the old voice were still there.
    EXPECT_EQ(rec.starts, 2);
    EXPECT_EQ(rec.only().offset, 0);

    s->Stop();
    // Checked with no frame run since Stop(), so the stop cannot be left for the next update.
    EXPECT_TRUE(rec.voices.empty()) << "a stop reaches the back-end at once";
    EXPECT_FALSE(s->isPlaying());
}

// The same setter does two jobs: before Play() it picks the offset the voice starts from, and
// during playback it makes the next frame seek the live voice instead of starting another.
TEST_F(SourceModel, TimeJumpsWhilePlayingAndSetsTheStartWhileStopped) {
    RecordingBackend& rec = useRecordingBackend();
    AudioSource* s = addSource("Music", tone(440, 4.0f));
    s->setTime(1.5f);
    s->Play();
    engine->frame();
    EXPECT_DOUBLE_EQ(rec.only().offset, 1.5);
    s->setTime(3.0f);
    engine->frame();
    EXPECT_EQ(rec.seeks, 1);
    // The seek carries the time as it was set, without the length of the frame added to it.
    EXPECT_DOUBLE_EQ(rec.only().offset, 3.0);
    s->setTime(99.0f);  // past the end: just inside it
    // Read straight after setTime(), with no frame between, so the clamping is done in the setter.
    // The result stays strictly below the 4 s length, which keeps it a valid position in the clip.
    EXPECT_LT(s->time(), 4.0f);
    EXPECT_GT(s->time(), 3.99f);
}

// The listener's pause stops the clock of the sources that obey it, including one-shots asked for
// during the pause. A source with ignoreListenerPause set runs on. The 0.3 s horn lasts 18 frames,
// which the frame counts below are chosen around.
TEST_F(SourceModel, ListenerPauseHoldsEverythingAndOneShotsWait) {
    RecordingBackend& rec = useRecordingBackend();
    AudioSource* music = addSource("Music", tone(440, 10.0f));
    AudioSource* click = addSource("Click", nullptr);
    click->ignoreListenerPause = true;
    music->Play();
    engine->runFrames(10);
    const float held = music->time();

    AudioListener::pause = true;
    auto horn = tone(300, 0.3f);
    // The same clip goes to both sources, so any difference in the outcome comes from the flag on
    // click alone.
    music->PlayOneShot(horn);
    click->PlayOneShot(horn);
    // 60 frames are far more than the 18 the horn needs, so click's copy is over while music's has
    // not moved.
    engine->runFrames(60);
    EXPECT_TRUE(music->isPlaying()) << "held, not over";
    EXPECT_FLOAT_EQ(music->time(), held);
    EXPECT_EQ(music->playingOneShots(), 1) << "the horn waits for the pause to end";
    EXPECT_EQ(click->playingOneShots(), 0) << "a source that ignores the pause plays through it";
    int pausedVoices = 0;
    for (auto& [h, v] : rec.voices)
        pausedVoices += v.paused;
    // These are music's own clip and its waiting horn. The horn already has a voice, but a paused
    // one.
    EXPECT_EQ(pausedVoices, 2);

    AudioListener::pause = false;
    // 10 / 60 = 0.17 s is less than 0.3 s, so the horn is still sounding. The 15 frames below
    // bring it to 25 / 60 = 0.42 s, past its end.
    engine->runFrames(10);
    EXPECT_EQ(music->playingOneShots(), 1);
    EXPECT_GT(music->time(), held);
    engine->runFrames(15);
    EXPECT_EQ(music->playingOneShots(), 0) << "0.3 s after the pause ended, the horn is over";
}

// Follows one source through disabling, enabling, a change of clip and destruction. Deactivating
// the object stops the voice at once, while changing the clip stops the model at once and the
// voice in the next frame.
TEST_F(SourceModel, EnableDisableAndDestroyFollowTheObject) {
    RecordingBackend& rec = useRecordingBackend();
    auto hum = tone(100, 1.0f);
    AudioSource* s = addSource("Engine", hum);
    s->playOnAwake = true;
    s->Play();
    engine->frame();
    ASSERT_EQ(rec.voices.size(), 1u);

    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // No frame has run since SetActive(false), so a disabled object cannot go on sounding until
    // the next update.
    EXPECT_TRUE(rec.voices.empty());
    s->Play();  // refused while disabled
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Log::contains("disabled", LogLevel::Warning));

    s->gameObject()->SetActive(true);  // playOnAwake plays again on enable
    EXPECT_TRUE(s->isPlaying());
    engine->frame();
    EXPECT_EQ(rec.voices.size(), 1u);

    // isPlaying() turns false as soon as the clip differs from the one being played. The new clip
    // does not start by itself, so the frame below leaves no voice at all.
    s->clip = tone(200, 1.0f);  // another clip: the old one stops
    EXPECT_FALSE(s->isPlaying());
    engine->frame();
    EXPECT_TRUE(rec.voices.empty());

    s->Play();
    // A one-shot has a voice of its own beside the source's clip, hence the two voices expected.
    // Destroying the object must end both.
    s->PlayOneShot(hum);
    engine->frame();
    EXPECT_EQ(rec.voices.size(), 2u);
    Destroy(s->gameObject());
    engine->frame();
    EXPECT_TRUE(rec.voices.empty());
    // The system's own count is checked as well as the back-end's, so that neither keeps a voice
    // the other has dropped.
    EXPECT_EQ(audioSystem().voiceCount(), 0);
}

// Guards the cost of a frame: a voice is updated only when something it sends has changed, once at
// most, and with a mask that names just the changed parts. Sources and listener stand still at
// first, then one value changes, then many.
TEST_F(SourceModel, BackEndIsTouchedOnlyForWhatChanged) {
    RecordingBackend& rec = useRecordingBackend();
    AudioListener* listener = addListener();
    std::vector<AudioSource*> car;
    for (int i = 0; i < 15; ++i) {
        AudioSource* s =
            addSource("Car part " + std::to_string(i), tone(200 + 10.0f * i, 2.0f), {1, 0, 3}, 1);
        s->Play();
        car.push_back(s);
    }
    engine->frame();
    EXPECT_EQ(rec.starts, 15);
    const int updatesAfterStart = rec.updates;
    engine->runFrames(10);
    EXPECT_EQ(rec.updates, updatesAfterStart) << "nothing moved, nothing changed: no calls";
    // The one call is the first gain sent to this back-end. Frames with an unchanged gain send
    // none.
    EXPECT_EQ(rec.listenerGainCalls, 1);

    car[3]->pitch = 1.5f;
    engine->frame();
    // masks has not been cleared since the back-end was made, so a size of 1 also shows that
    // starting the 15 voices sent no updates.
    ASSERT_EQ(rec.masks.size(), 1u);
    EXPECT_EQ(rec.masks[0], uint32_t(VoiceParams::Pitch));

    // The vehicle every frame: pitch and volume of every source change, the car moves.
    rec.masks.clear();
    const int begins = rec.begins;
    for (int f = 0; f < 5; ++f) {
        for (size_t i = 0; i < car.size(); ++i) {
            car[i]->pitch = 1 + 0.01f * float(f + i);
            car[i]->volume = 0.5f + 0.01f * float(f);
            // The + 1 makes the first round move too: z goes from 3 to 3.1, then to 3.2. Without
            // it that round would leave the car in place and its masks would lack the position
            // bit.
            car[i]->transform()->setPosition({1, 0, 3 + 0.1f * float(f + 1)});
        }
        engine->frame();
    }
    EXPECT_EQ(rec.begins - begins, 5) << "one batch per frame";
    EXPECT_EQ(rec.ends, rec.begins);
    // 15 sources times 5 frames. Three fields change on a source, yet they arrive as one update
    // with three bits set.
    ASSERT_EQ(rec.masks.size(), 75u) << "one update per source per frame";
    for (uint32_t m : rec.masks)
        EXPECT_EQ(m, uint32_t(VoiceParams::Gain | VoiceParams::Pitch | VoiceParams::Position));

    AudioListener::volume = 0.3f;
    listener->transform()->setPosition({0, 0, 0});  // not moved: no change
    engine->runFrames(3);
    // One more call than before, although three frames ran with the new volume.
    EXPECT_EQ(rec.listenerGainCalls, 2);
    EXPECT_FLOAT_EQ(rec.listenerGain, 0.3f);
}

// With a blend of 0 the distance, direction and motion are all left out. The source starts 30 m
// away and moves 1 m a frame, which is 60 m/s, so any leak of the 3D path would show in gain,
// pitch or position.
TEST_F(SourceModel, TwoDSourcesIgnoreWhereTheyAre) {
    RecordingBackend& rec = useRecordingBackend();
    addListener();
    AudioSource* s = addSource("Music", tone(440, 2.0f), {30, 0, 0}, 0);
    s->volume = 0.8f;
    s->Play();
    engine->frame();
    const int updates = rec.updates;
    for (int f = 1; f <= 5; ++f) {
        s->transform()->setPosition({30.0f + f, 0, 0});
        engine->frame();
    }
    EXPECT_EQ(rec.updates, updates) << "moving a 2D sound changes nothing it sends";
    EXPECT_FLOAT_EQ(rec.only().params.gain, 0.8f);
    EXPECT_FLOAT_EQ(rec.only().params.pitch, 1.0f) << "no Doppler in 2D";
    EXPECT_EQ(rec.only().params.position, Vector3(0, 0, 0));
}

// The blend mixes a gain of 1 with the rolloff gain: 1 + (rolloff - 1) * blend. At 4 m with
// minDistance 2 the rolloff is 2 / 4 = 0.5, and a blend of 0.5 makes that 0.75.
TEST_F(SourceModel, GainFollowsRolloffScaledBySpatialBlend) {
    RecordingBackend& rec = useRecordingBackend();
    addListener();
    struct Case {
        AudioRolloffMode mode;
        float distance, blend, gain;
    };
    // The linear rows fall from 1 at 2 m to 0 at 100 m, so 51 m gives 1 - 49 / 98 = 0.5 and 150 m
    // stays at 0. The logarithmic curve never reaches 0: beyond 100 m it keeps 2 / 100 = 0.02.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1, 1},  // inside minDistance
        {AudioRolloffMode::Logarithmic, 4, 1, 0.5f},  // min / distance
        {AudioRolloffMode::Logarithmic, 40, 1, 0.05f},
        {AudioRolloffMode::Logarithmic, 400, 1, 0.02f},   // held at its value at maxDistance (100 m)
        {AudioRolloffMode::Logarithmic, 4, 0.5f, 0.75f},  // halfway between 2D and 3D
        {AudioRolloffMode::Logarithmic, 4, 0, 1},
        {AudioRolloffMode::Linear, 2, 1, 1},
        {AudioRolloffMode::Linear, 51, 1, 0.5f},
        {AudioRolloffMode::Linear, 150, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " at " << c.distance << " m, blend " << c.blend);
        AudioSource* s = addSource("Horn", tone(440, 2.0f), {0, 0, c.distance}, c.blend);
        // Set before the first frame, so the voice already starts with the right gain and no
        // update is needed to correct it.
        s->minDistance = 2;
        s->maxDistance = 100;
        s->rolloffMode = c.mode;
        s->Play();
        engine->frame();
        EXPECT_NEAR(rec.only().params.gain, c.gain, 1e-5);
        Destroy(s->gameObject());
        engine->frame();
    }
}

// The position sent is relative to the listener, with x to its right and z ahead. The source lies
// at (0, 0, 5) from the listener, and facing +X puts +Z on the left, hence x = -5.
TEST_F(SourceModel, PositionIsHandedOverInTheListenersFrame) {
    RecordingBackend& rec = useRecordingBackend();
    AudioListener* listener = addListener({10, 0, 10}, 90);               // facing +X
    AudioSource* s = addSource("Horn", tone(440, 2.0f), {10, 0, 15}, 1);  // 5 m to the listener's left
    s->Play();
    engine->frame();
    Vector3 p = rec.only().params.position;
    EXPECT_NEAR(p.x, -5, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Only the listener turns here. The source's relative position must still be worked out again,
    // though its own transform has not changed.
    listener->transform()->setEulerAngles({0, 0, 0});  // facing +Z: now straight ahead
    engine->frame();
    p = rec.only().params.position;
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
}

// Speeds come from how far the objects moved between two frames. With speed as a share of c, an
// approaching source gives 1 / (1 - share) and an approaching listener 1 + share. Level and blend
// multiply the share: a tenth at level 2 and blend 0.5 is still a tenth, so 1 / 0.9.
TEST_F(SourceModel, DopplerShiftFromMovementPerFrame) {
    RecordingBackend& rec = useRecordingBackend();
    AudioListener* listener = addListener();
    const float c = AudioSystem::kSpeedOfSound;
    struct Case {
        const char* what;
        Vector3 sourceVelocity, listenerVelocity;
        float level, blend, factor;
    };
    // The jump row moves the source 600 m in one frame, which counts as a teleport and leaves the
    // pitch alone. In the last row, a fifth of c times level 5 would be c itself and divide by
    // zero; holding the share at a half gives 1 / 0.5 = 2.
    const Case cases[] = {
        {"source approaching", {0, 0, -c / 10}, {0, 0, 0}, 1, 1, 1 / 0.9f},
        {"source receding", {0, 0, c / 10}, {0, 0, 0}, 1, 1, 1 / 1.1f},
        {"listener approaching", {0, 0, 0}, {0, 0, c / 10}, 1, 1, 1.1f},
        {"passing sideways", {c / 10, 0, 0}, {0, 0, 0}, 1, 1, 1},
        {"level 0", {0, 0, -c / 10}, {0, 0, 0}, 0, 1, 1},
        {"level 2", {0, 0, -c / 10}, {0, 0, 0}, 2, 1, 1 / 0.8f},
        {"half 3D halves the level", {0, 0, -c / 10}, {0, 0, 0}, 2, 0.5f, 1 / 0.9f},
        {"a jump is not motion", {0, 0, -600 * 60}, {0, 0, 0}, 1, 1, 1},
        {"held at half the speed of sound", {0, 0, -c / 5}, {0, 0, 0}, 5, 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The row before may have moved the listener. Putting it back ahead of the first frame
        // makes the step measured in the second frame this row's velocity alone.
        listener->transform()->setPosition({0, 0, 0});
        // At 1000 m the small sideways step hardly changes the direction to the source, so that
        // row stays at a factor of 1. It also leaves the source in front of the listener after the
        // 600 m jump.
        AudioSource* s = addSource("Car", tone(440, 2.0f), {0, 0, 1000}, k.blend);
        s->maxDistance = 10000;
        s->dopplerLevel = k.level;
        s->Play();
        engine->frame();
        const float dt = 1.0f / 60;
        s->transform()->setPosition(s->transform()->position() + k.sourceVelocity * dt);
        listener->transform()->setPosition(k.listenerVelocity * dt);
        engine->frame();
        EXPECT_NEAR(rec.only().params.pitch, k.factor, 1e-3);
        Destroy(s->gameObject());
        engine->frame();
    }
}

// The filter is read from the source's object while the voice plays, so adding, changing,
// disabling or destroying it shows in later frames. A gain of 1 means that nothing is cut.
TEST_F(SourceModel, HighPassFilterOnTheSameObjectReachesTheVoice) {
    RecordingBackend& rec = useRecordingBackend();
    AudioSource* s = addSource("Exhaust", tone(100, 2.0f));
    s->Play();
    engine->frame();
    EXPECT_EQ(rec.only().params.highPassGainLF, 1.0f);

    auto* hp = s->gameObject()->AddComponent<AudioHighPassFilter>();  // added while playing
    hp->cutoffFrequency = 400;
    engine->frame();
    const float at400 = rec.only().params.highPassGainLF;
    EXPECT_LT(at400, 0.2f);

    hp->cutoffFrequency = 2000;
    engine->frame();
    EXPECT_LT(rec.only().params.highPassGainLF, at400) << "a higher cutoff cuts deeper";
    hp->cutoffFrequency = 10;
    engine->frame();
    EXPECT_EQ(rec.only().params.highPassGainLF, 1.0f) << "a cutoff below the audible band cuts nothing";

    hp->cutoffFrequency = 400;
    hp->setEnabled(false);
    engine->frame();
    EXPECT_EQ(rec.only().params.highPassGainLF, 1.0f);
    hp->setEnabled(true);
    engine->frame();
    EXPECT_FLOAT_EQ(rec.only().params.highPassGainLF, at400);
    Destroy(hp);
    engine->frame();
    // Two frames run before the check, so it does not matter which of them drops the destroyed
    // filter.
    engine->frame();
    EXPECT_EQ(rec.only().params.highPassGainLF, 1.0f);
}

// The one-shot's scale multiplies the source's volume: 0.5 * 0.6 = 0.3. The source loops by
// default here, but its one-shots must not, or they would never end.
TEST_F(SourceModel, OneShotScalesTheSourceVolume) {
    RecordingBackend& rec = useRecordingBackend();
    AudioSource* s = addSource("Impacts", nullptr);
    s->volume = 0.5f;
    s->PlayOneShot(tone(440, 1.0f), 0.6f);
    // A null clip gives a warning and no voice, which only() confirms below by finding just the
    // first one-shot.
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(Log::contains("PlayOneShot() without a clip", LogLevel::Warning));
    engine->frame();
    EXPECT_FLOAT_EQ(rec.only().params.gain, 0.3f);
    EXPECT_FALSE(rec.only().params.loop);
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's clip";
}

// A refused start, a handle of 0, must not stop playback for the game. The time runs on without a
// voice, and the start is tried again in a later frame at the position reached by then.
TEST_F(SourceModel, NoFreeVoiceLeavesTheModelRunningAndRetries) {
    RecordingBackend& rec = useRecordingBackend();
    rec.refuseStarts = true;
    AudioSource* s = addSource("Engine", tone(440, 1.0f));
    s->Play();
    engine->runFrames(30);
    EXPECT_TRUE(s->isPlaying());
    // Up to 29 / 60 = 0.48 s can have passed, and 0.4 leaves some room below that.
    EXPECT_GT(s->time(), 0.4f);
    rec.refuseStarts = false;
    engine->frame();
    ASSERT_EQ(rec.voices.size(), 1u);
    EXPECT_NEAR(rec.only().offset, s->time(), 1.0 / 60) << "it joins where the model is";
}

// The 61 frames bring the source to 1.0 s on the engine's first back-end. The new one has no
// voices, so the source must be started there at its present time and not at 0.
TEST_F(SourceModel, SwappingTheBackEndCarriesOnWherePlaybackIs) {
    AudioSource* s = addSource("Music", tone(440, 10.0f));
    s->Play();
    engine->runFrames(61);
    RecordingBackend& rec = useRecordingBackend();
    engine->frame();
    ASSERT_EQ(rec.voices.size(), 1u);
    EXPECT_NEAR(rec.only().offset, 1.0, 1.5 / 60);
}

// Ties the registered field and method names to scene loading and dumps: a name missing from the
// registry could be neither set from a file nor shown. The values in the scene are read back one
// by one from the live components.
TEST_F(SourceModel, SceneFilesSetEveryFieldAndDumpsShowState) {
    const auto* info = Registry::get().find("AudioSource");
    ASSERT_NE(info, nullptr);
    for (const char* f :
         {"clip", "volume", "pitch", "loop", "playOnAwake", "mute", "ignoreListenerPause", "spatialBlend",
          "dopplerLevel", "minDistance", "maxDistance", "rolloffMode", "time", "isPlaying"})
        EXPECT_NE(info->findField(f), nullptr) << f;
    for (const char* m : {"Play", "Pause", "UnPause", "Stop"})
        EXPECT_NE(info->findMethod(m), nullptr) << m;
    const auto* hp = Registry::get().find("AudioHighPassFilter");
    ASSERT_NE(hp, nullptr);
    EXPECT_NE(hp->findField("cutoffFrequency"), nullptr);
    EXPECT_NE(hp->findField("highpassResonanceQ"), nullptr);
    EXPECT_NE(Registry::get().find("AudioListener"), nullptr);

    Json scene = Json::parse(R"({"objects": [
        {"name": "Camera", "components": [{"type": "AudioListener"}]},
        {"name": "Car", "components": [
            {"type": "AudioSource", "volume": 0.4, "pitch": 1.2, "loop": true, "spatialBlend": 1,
             "dopplerLevel": 0.5, "minDistance": 3, "maxDistance": 80, "rolloffMode": "Linear", "mute": false,
             "playOnAwake": false},
            {"type": "AudioHighPassFilter", "cutoffFrequency": 400, "highpassResonanceQ": 10, "enabled": false}]}
    ]})");
    ASSERT_TRUE(engine->loadSceneFromJson(scene, "audio_scene.json"));
    GameObject* car = GameObject::Find("Car");
    ASSERT_NE(car, nullptr);
    AudioSource* s = car->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 1.2f);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->spatialBlend, 1);
    EXPECT_FLOAT_EQ(s->dopplerLevel, 0.5f);
    EXPECT_FLOAT_EQ(s->minDistance, 3);
    EXPECT_FLOAT_EQ(s->maxDistance, 80);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FALSE(car->GetComponent<AudioHighPassFilter>()->enabled());

    // The scene names no clip, so one made in code is given here. Of the two frames, the first
    // starts it and the second moves the time above 0 for the dump.
    s->clip = tone(440, 2.0f);
    s->Play();
    engine->runFrames(2);
    Json dump = SceneLoader::dumpComponents(*car);
    ASSERT_TRUE(dump.is_array());
    EXPECT_EQ(dump[0]["type"], "AudioSource");
    EXPECT_EQ(dump[0]["fields"]["isPlaying"], true);
    EXPECT_GT(dump[0]["fields"]["time"].get<float>(), 0.0f);

    // A clone of a source that plays a clip made in code keeps the clip.
    GameObject* clone = Instantiate(car);
    ASSERT_NE(clone, nullptr);
    // Compares the shared pointers, so the clone must refer to the very same clip and not to a
    // copy of its samples.
    EXPECT_EQ(clone->GetComponent<AudioSource>()->clip, s->clip);
    EXPECT_FALSE(clone->GetComponent<AudioSource>()->isPlaying()) << "playOnAwake was off";
}

// The first listener is used as long as it is enabled, then the next one takes over. The third is
// there to show that one more listener brings no second warning.
TEST_F(SourceModel, SeveralListenersWarnOnceAndTheFirstHears) {
    RecordingBackend& rec = useRecordingBackend();
    AudioListener* first = addListener({0, 0, 0});
    AudioListener* second = addListener({100, 0, 0});
    addListener({200, 0, 0});
    EXPECT_EQ(audioSystem().activeListener(), first);
    int warnings = 0;
    for (const LogLine& l : Log::lines())
        warnings += l.message.find("audio listeners") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    AudioSource* s = addSource("Horn", tone(440, 1.0f), {3, 0, 0}, 1);
    s->Play();
    engine->frame();
    EXPECT_NEAR(rec.only().params.position.x, 3, 1e-4);
    first->setEnabled(false);
    engine->frame();
    EXPECT_EQ(audioSystem().activeListener(), second);
    // Now measured from the second listener at x = 100: 3 - 100 = -97.
    EXPECT_NEAR(rec.only().params.position.x, -97, 1e-3);
}

// A lean run with no device hears nothing: the mix is not worked out, but the clips still run their
// course at the sources' pitch, so what the game reads (isPlaying, time) goes on as in any run, and
// finished one-shots do not pile up. A back-end that can be heard still gets the whole mix.
TEST_F(SourceModel, ALeanRunWithoutADeviceOnlyMovesTheVoicesOn) {
    // The fixture's engine is not lean, so it is ended and another made. prepareEngine() has to be
    // called by hand to register the audio types with the new one.
    endEngine(engine);
    EngineConfig cfg;
    cfg.assetsDir = assetsDir();
    cfg.frameStep = 1.0 / 60;
    cfg.lean = true;
    engine = makeEngine(std::move(cfg));
    prepareEngine();
    addListener();

    // A fast 3D car with Doppler: in a heard run its pitch would move; here time runs at the pitch.
    AudioSource* car = addSource("Car", tone(440, 0.5f), {0, 0, 50}, 1);
    car->dopplerLevel = 1;
    car->pitch = 2;
    car->Play();
    AudioSource* horn = addSource("Horn", tone(440, 0.5f), {0, 0, 0}, 0, false);
    horn->Play();
    AudioSource* bumps = addSource("Bumps", nullptr);
    engine->frame();  // they start
    for (int i = 0; i < 20; ++i) {
        bumps->PlayOneShot(tone(440, 0.1f));
        car->transform()->setPosition(car->transform()->position() + Vector3(0, 0, -1));  // 60 m/s
        engine->frame();
    }
    // 20 frames at pitch 2 play 0.667 s, which is 0.167 s into the second round of the 0.5 s loop.
    EXPECT_NEAR(car->time(), std::fmod(20.0 / 60 * 2, 0.5), 1e-3) << "no Doppler in the clock";
    EXPECT_TRUE(car->isPlaying());
    EXPECT_TRUE(horn->isPlaying());
    // One new one-shot starts a frame and lasts 6, so about 6 overlap. The bound of 7 allows for
    // the one that is just ending.
    EXPECT_LE(bumps->playingOneShots(), 7) << "a 0.1 s one-shot ends after 6 frames";
    // The horn needs 30 frames and has had 20, so these take it to 32. They are also enough for
    // the last one-shot to finish, which leaves the looping car as the single voice.
    engine->runFrames(12);
    EXPECT_FALSE(horn->isPlaying()) << "a 0.5 s clip ends on time";
    EXPECT_EQ(bumps->playingOneShots(), 0);
    EXPECT_EQ(audioSystem().voiceCount(), 1);

    RecordingBackend& rec = useRecordingBackend();
    car->transform()->setPosition({0, 0, 10});
    car->minDistance = 1;
    engine->frame();
    // The car is 10 m away with minDistance 1, so the gain is 1 / 10. The engine is still lean:
    // the back-end decides whether the mix is worked out.
    EXPECT_NEAR(rec.only().params.gain, 0.1f, 1e-4) << "a back-end that can be heard gets the mix";
}

}  // namespace
}  // namespace oto::test
