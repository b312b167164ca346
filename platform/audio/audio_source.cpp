/*
 * Keeps the playback state of one emitter: at most one main voice and a list of one-shots. Play(),
 * PlayOneShot() and setTime() only change this state; the AudioSystem's next render() starts or
 * moves the sound on the back-end. Stopping is different: it releases the back-end voices at once
 * through m_system, which is set only between OnEnable() and detach().
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_high_pass_filter.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace oto {

void AudioSource::Awake() {
    m_filter = GetComponent<AudioHighPassFilter>();
}

void AudioSource::OnEnable() {
    m_system = &audioSystem();
    m_system->addSource(*this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    detach();
}
void AudioSource::OnDestroy() {
    detach();
}

// Runs for both OnDisable and OnDestroy; a second call finds m_system null and changes nothing.
// Voices must be released before m_system is cleared, because the release goes through it.
void AudioSource::detach() {
    stopAll();
    if (m_system)
        m_system->removeSource(*this);
    m_system = nullptr;
    m_hasLastPosition = false;
}

void AudioSource::stopAll() {
    if (m_system) {
        if (m_main)
            m_system->releaseVoice(*m_main);
        for (AudioVoice& v : m_oneShots)
            m_system->releaseVoice(v);
    }
    m_main.reset();
    m_oneShots.clear();
    m_paused = false;
}

void AudioSource::Play() {
    if (!m_system) {
        Log::warning("AudioSource on \"" + name() + "\": cannot play while the source is disabled");
        return;
    }
    if (!clip) {
        Log::warning("AudioSource on \"" + name() + "\": Play() without a clip");
        return;
    }
    if (m_main)
        m_system->releaseVoice(*m_main);
    m_main.emplace();
    m_main->clip = clip;
    // The clip may have been swapped for a shorter one since setTime(): a start time of 5 s on a 2
    // s clip becomes 2 s.
    m_main->time = std::min(m_startTime, double(clip->length()));
    m_startTime = 0;
    m_paused = false;
}

void AudioSource::Pause() {
    // With nothing playing there is nothing to hold, so a one-shot started after an idle Pause()
    // is heard.
    if (m_main || !m_oneShots.empty())
        m_paused = true;
}

void AudioSource::UnPause() {
    m_paused = false;
}

void AudioSource::Stop() {
    stopAll();
    m_startTime = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::warning("AudioSource on \"" + name() + "\": PlayOneShot() without a clip");
        return;
    }
    if (!m_system) {
        Log::warning("AudioSource on \"" + name() +
                     "\": cannot play a one-shot while the source is disabled");
        return;
    }
    // The handle is still 0, which makes the next stepVoice() start it. m_paused is left alone.
    AudioVoice& v = m_oneShots.emplace_back();
    v.clip = oneShot;
    v.oneShot = true;
    // NaN or infinity counts as 0: the one-shot runs its length in silence.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
}

float AudioSource::time() const {
    return m_main ? float(m_main->time) : float(m_startTime);
}

void AudioSource::setTime(float seconds) {
    // While a voice plays, its own clip sets the limit, even if `clip` has since been reassigned.
    const AudioClip* c = m_main ? m_main->clip.get() : clip.get();
    if (!c || !std::isfinite(seconds))
        return;
    // Just inside the clip, so a jump to its very end still plays its last sample.
    double t = std::clamp(double(seconds), 0.0, std::max(0.0, double(c->length()) - 1.0 / c->frequency()));
    if (m_main) {
        m_main->time = t;
        m_main->seekPending = true;
        m_main->fresh = true;  // the jump is now: the voice moves on from there next frame
    } else {
        m_startTime = t;
    }
}

}  // namespace oto
