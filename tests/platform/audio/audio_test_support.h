#pragma once
// Shared pieces of the audio tests: a fresh engine per test, generated tones, a back-end that
// records what the AudioSystem tells it, and measurements of rendered sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_high_pass_filter.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "tests/support/engine_fixture.h"

namespace oto::test {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// A sine tone (mono unless `channels` is 2, both channels alike).
inline std::shared_ptr<AudioClip> tone(float hz, float seconds, float amplitude = 0.5f, int channels = 1,
                                       int rate = kRate) {
    int frames = int(std::lround(seconds * rate));
    std::vector<float> data(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[size_t(i * channels + c)] = amplitude * float(std::sin(kTwoPi * hz * i / rate));
    return AudioClip::Create("tone" + std::to_string(int(hz)), frames, channels, rate, std::move(data));
}

// Every call the AudioSystem makes, and each live voice's last state.
class RecordingBackend final : public AudioBackend {
  public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double offset = 0;
        bool paused = false;
    };
    const char* name() const override { return "recording"; }
    void beginUpdate() override { ++begins; }
    void endUpdate() override { ++ends; }
    void setListenerGain(float gain) override {
        listenerGain = gain;
        ++listenerGainCalls;
    }
    VoiceHandle startVoice(const std::shared_ptr<const AudioClip>& clip, double offset, const VoiceParams& p,
                           bool paused) override {
        ++starts;
        if (refuseStarts)
            return 0;
        VoiceHandle h = ++next;
        voices[h] = {clip, p, offset, paused};
        return h;
    }
    void updateVoice(VoiceHandle h, const VoiceParams& p, uint32_t changed) override {
        ++updates;
        masks.push_back(changed);
        voices.at(h).params = p;
    }
    void setVoicePaused(VoiceHandle h, bool paused) override {
        ++pauseCalls;
        voices.at(h).paused = paused;
    }
    void seekVoice(VoiceHandle h, double seconds) override {
        ++seeks;
        voices.at(h).offset = seconds;
    }
    void stopVoice(VoiceHandle h) override {
        ++stops;
        voices.erase(h);
    }
    // The only live voice (the test set up one).
    Voice& only() {
        EXPECT_EQ(voices.size(), 1u);
        return voices.begin()->second;
    }

    std::map<VoiceHandle, Voice> voices;
    std::vector<uint32_t> masks;
    int begins = 0, ends = 0, starts = 0, updates = 0, pauseCalls = 0, seeks = 0, stops = 0;
    int listenerGainCalls = 0;
    float listenerGain = -1;
    bool refuseStarts = false;
    VoiceHandle next = 0;
};

// A fresh engine (every static, the listener's too, at its default) with the audio types registered.
class AudioTest : public test::EngineTest {
  public:
    // A folder of this test program's own for sound files (the engine's assets folder in these tests).
    static std::string assetsDir() {
        static std::string dir = [] {
            auto d = std::filesystem::temp_directory_path() / ("otopark-audio-" + std::to_string(::getpid()));
            std::filesystem::create_directories(d / "sounds");
            return d.string();
        }();
        return dir;
    }

  protected:
    AudioTest() : EngineTest(assetsDir()) {}
    void prepareEngine() override { registerAudioTypes(); }

    RecordingBackend& useRecordingBackend() {
        auto b = std::make_unique<RecordingBackend>();
        RecordingBackend* raw = b.get();
        audioSystem().setBackend(std::move(b));
        return *raw;
    }

    // An object with a source playing `clip` (not yet started: call engine->frame()).
    AudioSource* addSource(const std::string& name, std::shared_ptr<AudioClip> clip,
                           Vector3 position = {0, 0, 0}, float blend = 0, bool loop = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(position);
        AudioSource* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->spatialBlend = blend;
        s->loop = loop;
        return s;
    }

    AudioListener* addListener(Vector3 position = {0, 0, 0}, float yawDegrees = 0) {
        GameObject* go = GameObject::Create("Listener");
        go->transform()->setPosition(position);
        go->transform()->setEulerAngles({0, yawDegrees, 0});
        return go->AddComponent<AudioListener>();
    }
};

// --- measurements of interleaved stereo output

inline std::vector<float> channel(const std::vector<float>& stereo, int c) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i + size_t(c)];
    return out;
}

inline double rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x)
        sum += double(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / double(x.size()));
}

inline double decibels(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Frequency of a steady tone from its rising zero crossings, interpolated between samples.
inline double toneFrequency(const std::vector<float>& x, int rate = kRate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    return (crossings - 1) * double(rate) / (last - first);
}

}  // namespace oto::test
