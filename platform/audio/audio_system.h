#pragma once
// The audio module's place in the frame loop. Once per frame, in the render phase (after
// LateUpdate, so this frame's pitch and volume changes are in), it advances every voice by the
// frame's real time, works out final gain, pitch (with Doppler), direction and filter for each, and
// hands the back-end only what changed, between one beginUpdate/endUpdate pair. Stops happen at
// once; starts wait for that same render phase.
//
// A lean run (EngineConfig::lean) on a back-end that plays nothing skips the mixing: voices only
// move on through their clips, at their sources' pitch, so what the game reads (isPlaying, time)
// still changes as it would, Doppler aside.
//
// Choosing the back-end: the windowed game asks for the device (makeAudioBackend(AudioOutput::Device),
// which falls back to silence with a warning when there is none); headless runs use the null
// back-end unless told otherwise; tests use the loopback device and render the mix themselves.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace oto {

class AudioSource;
class AudioListener;
struct AudioVoice;

enum class AudioOutput {
    None,      // null back-end
    Device,    // the default OpenAL output device
    Loopback,  // OpenAL's loopback device (rendered on request; for tests and offline capture)
};

// A back-end of the given kind; the null back-end (and a warning) when OpenAL cannot open it.
std::unique_ptr<AudioBackend> makeAudioBackend(AudioOutput output);

class AudioSystem : public EngineSystem {
  public:
    static constexpr float kSpeedOfSound = 343.3f;  // metres per second, air at 20 °C

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);  // null: the null back-end
    ~AudioSystem() override;

    // Swaps the back-end; whatever plays carries on on the new one from where it is.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }

    void render() override;

    // The listener that hears, or nullptr.
    AudioListener* activeListener() const { return m_listeners.empty() ? nullptr : m_listeners.front(); }
    // Every voice the model is playing (main clips and one-shots), paused ones included.
    int voiceCount() const;

    // Called by the components.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    void releaseVoice(AudioVoice& voice);

  private:
    struct ListenerPose;
    ListenerPose listenerPose(float dt);
    void updateSource(AudioSource& source, const ListenerPose& pose, float dt, bool listenerPaused);
    // A lean run's frame of one source when nothing can be heard: the voices only move on.
    void stepUnheard(AudioSource& source, float dt, bool listenerPaused);
    // Advances and pushes one voice; false when it has reached the end of its clip.
    bool stepVoice(AudioVoice& voice, const VoiceParams& params, bool paused, bool loop, float dt);
    // Moves a voice on through its clip by dt at its last rate, then takes `pitch` as the next rate;
    // false when a clip that does not loop has ended.
    bool advanceVoice(AudioVoice& voice, float pitch, bool paused, bool loop, float dt);

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
    float m_pushedListenerGain = -1;
    bool m_warnedListeners = false;
};

// The engine's audio system, added with the null back-end on first use.
AudioSystem& audioSystem();

// Registers AudioSource, AudioListener and AudioHighPassFilter with their fields and the listener's
// statics. Safe to call more than once.
void registerAudioTypes();

}  // namespace oto
