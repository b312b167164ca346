#pragma once
// The OpenAL Soft back-end, on the default output device or on the loopback device that renders the
// mix only when asked (tests measure pitch, level, filtering and panning from it).
//
// Every source is head-relative: the AudioSystem has already turned positions into the listener's
// frame and folded distance falloff and Doppler into gain and pitch, so OpenAL only pans and
// filters. Our frame is left-handed (+Z ahead), OpenAL's right-handed (-Z ahead): Z flips here and
// nowhere else. A partly 2D source (spatial blend between 0 and 1) is given a source radius that
// spreads it around the listener, fully at blend 0 and not at all at blend 1.
//
// All of a frame's changes go between beginUpdate and endUpdate as one batch (deferred updates), and
// each voice is touched only for the fields that changed.
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace oto {

class OpenALBackend final : public AudioBackend {
  public:
    // nullptr (and a warning saying why) when OpenAL cannot open it.
    static std::unique_ptr<OpenALBackend> openDevice();
    // Stereo float output at `frequency` samples per second, mixed by render().
    static std::unique_ptr<OpenALBackend> openLoopback(int frequency = 44100);
    ~OpenALBackend() override;

    const char* name() const override;
    bool isLoopback() const;
    int frequency() const;    // output samples per second
    bool hasFilters() const;  // EFX is there: high-pass filters are heard

    // Loopback only: mixes the next `frames` frames of output, interleaved left, right.
    std::vector<float> render(int frames);

    void beginUpdate() override;
    void endUpdate() override;
    void setListenerGain(float gain) override;
    VoiceHandle startVoice(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                           const VoiceParams& params, bool paused) override;
    void updateVoice(VoiceHandle voice, const VoiceParams& params, uint32_t changed) override;
    void setVoicePaused(VoiceHandle voice, bool paused) override;
    void seekVoice(VoiceHandle voice, double seconds) override;
    void stopVoice(VoiceHandle voice) override;

    struct Impl;

  private:
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m;
};

}  // namespace oto
