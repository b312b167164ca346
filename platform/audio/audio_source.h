#pragma once
// A sound emitter on an object: the engine hum of the car, its tyre squeal, a horn, the menu music.
// The component holds the model (what plays, where in the clip, at what pitch and volume); the
// AudioSystem pushes it to the back-end once per frame, after LateUpdate, so game code may set pitch
// and volume every frame for free when they do not change.
//
// Playback time is audio time: it runs on real (unscaled) time, like the sound hardware, so a sound
// keeps playing while the game's time scale is 0. What stops it is pausing (Pause, or
// AudioListener::pause for every source at once). A non-looping clip at pitch p ends after
// length / p seconds of real time and isPlaying() turns false at the first frame after that.
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class AudioSystem;
class AudioHighPassFilter;

// How loudness falls with distance beyond minDistance.
enum class AudioRolloffMode {
    Logarithmic = 0,  // real-world falloff: minDistance / distance, held at its maxDistance value beyond it
    Linear = 1,       // full at minDistance down to silence at maxDistance
};

// One sound a source is playing: its main clip or a one-shot. Kept by the source, stepped by the
// AudioSystem.
struct AudioVoice {
    std::shared_ptr<AudioClip> clip;
    double time = 0;        // seconds into the clip
    float volumeScale = 1;  // one-shot scale, >= 0
    float rate = 1;         // playback rate in effect since the last frame
    bool oneShot = false;
    bool fresh = true;  // started this frame: its time starts moving next frame
    bool seekPending = false;
    bool backendPaused = false;
    VoiceHandle handle = 0;  // 0: not (yet) on the back-end
    VoiceParams pushed;      // what the back-end was last told
};

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;  // what Play() plays; assigning another clip stops the old one
    float volume = 1;                 // 0..1
    // Playback rate, 1 is the clip as recorded; the usable range is 0.01..3 and values outside it are
    // clamped (a negative pitch plays forward at 0.01: clips are never played backwards).
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;  // play `clip` whenever the source becomes enabled
    bool mute = false;        // silent, but time runs on
    // Plays on through AudioListener::pause (menu clicks while the game is paused).
    bool ignoreListenerPause = false;
    // 0: a plain 2D sound, no panning, no distance falloff, no Doppler; 1: fully placed in the world.
    // In between, the falloff and the Doppler shift are scaled towards none and the sound spreads
    // from its direction to all around the listener.
    float spatialBlend = 0;
    float dopplerLevel = 1;   // Doppler shift strength, 0..5 (0 none, 1 physical)
    float minDistance = 1;    // metres: full volume up to here
    float maxDistance = 500;  // metres: no further attenuation beyond here
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Starts `clip` from its start (or from a time set while stopped); restarts it if it plays.
    void Play();
    // Holds everything this source plays (clip and one-shots); a one-shot started while held waits.
    void Pause();
    void UnPause();
    void Stop();  // the clip and every one-shot
    // Plays `oneShot` once over whatever the source plays, with the source's pitch, volume and
    // placement; overlapping calls overlap. `volumeScale` >= 0 multiplies the source's volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // The clip started by Play() is on and not held by Pause(). Stays true under AudioListener::pause
    // (the sound is frozen, not over). One-shots do not count.
    bool isPlaying() const { return m_main.has_value() && !m_paused && m_main->clip == clip; }
    // Seconds into the clip. Setting it while playing jumps there; while stopped, the next Play()
    // starts there.
    float time() const;
    void setTime(float seconds);
    int playingOneShots() const { return int(m_oneShots.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    friend class AudioHighPassFilter;
    void stopAll();
    void detach();

    std::optional<AudioVoice> m_main;
    std::vector<AudioVoice> m_oneShots;
    bool m_paused = false;
    double m_startTime = 0;  // where the next Play() starts
    AudioSystem* m_system = nullptr;
    size_t m_systemSlot = 0;
    Vector3 m_lastPosition{0, 0, 0};  // for the velocity the Doppler shift needs
    bool m_hasLastPosition = false;
    Ref<AudioHighPassFilter> m_filter;
};

}  // namespace oto
