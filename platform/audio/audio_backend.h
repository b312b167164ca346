#pragma once
// The narrow interface between the audio model (sources, listener, filter: plain state that game code
// and tests read) and whatever makes the sound. The AudioSystem works out every voice's final gain,
// pitch and direction itself, once per frame, and hands over only what changed; a back-end just
// plays. Two back-ends: OpenAL Soft (a real device, or the loopback device that tests render), and
// the null back-end for headless runs, where the model runs the same and nothing is heard.
#include <cstdint>
#include <memory>

#include "platform/math/math.h"

namespace oto {

class AudioClip;

// One playing sound on the back-end. 0 is no voice.
using VoiceHandle = uint32_t;

struct VoiceParams {
    float gain = 1;   // linear, >= 0: the source's volume × distance attenuation × one-shot scale
    float pitch = 1;  // playback rate, > 0: the source's pitch × Doppler
    // Where the sound comes from, seen from the listener in the listener's own (left-handed) frame:
    // +X right, +Y up, +Z ahead, metres. Only its direction matters; attenuation is already in `gain`.
    Vector3 position{0, 0, 0};
    float spatialBlend = 0;    // 0: heard inside the head (no panning), 1: from `position`
    float highPassGainLF = 1;  // level of the band below the high-pass, 0..1 (1: no filter)
    bool loop = false;

    enum Field : uint32_t {
        Gain = 1u << 0,
        Pitch = 1u << 1,
        Position = 1u << 2,
        Blend = 1u << 3,
        Filter = 1u << 4,
        Loop = 1u << 5,
        All = 0x3Fu,
    };
    // The fields of `next` that differ from this one (exact comparison: a value that did not move
    // costs nothing).
    uint32_t changedFields(const VoiceParams& next) const {
        uint32_t m = 0;
        if (gain != next.gain)
            m |= Gain;
        if (pitch != next.pitch)
            m |= Pitch;
        if (position != next.position)
            m |= Position;
        if (spatialBlend != next.spatialBlend)
            m |= Blend;
        if (highPassGainLF != next.highPassGainLF)
            m |= Filter;
        if (loop != next.loop)
            m |= Loop;
        return m;
    }
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // True when nothing this back-end is given can ever be heard (no device behind it).
    virtual bool hearsNothing() const { return false; }

    // The AudioSystem brackets each frame's changes with these, so a back-end can apply them at once.
    virtual void beginUpdate() {}
    virtual void endUpdate() {}

    virtual void setListenerGain(float gain) = 0;  // linear, 0..1

    // Starts `clip` `offsetSeconds` into it (paused: ready, silent until unpaused). 0 when no voice is
    // free; the model then runs on without sound.
    virtual VoiceHandle startVoice(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                                   const VoiceParams& params, bool paused) = 0;
    // Applies the fields named by `changed` (VoiceParams::Field bits).
    virtual void updateVoice(VoiceHandle voice, const VoiceParams& params, uint32_t changed) = 0;
    virtual void setVoicePaused(VoiceHandle voice, bool paused) = 0;
    virtual void seekVoice(VoiceHandle voice, double seconds) = 0;
    // Stops the voice and frees its handle.
    virtual void stopVoice(VoiceHandle voice) = 0;
};

// Plays nothing; hands out handles so the model's bookkeeping is the same as with sound.
std::unique_ptr<AudioBackend> makeNullAudioBackend();

}  // namespace oto
