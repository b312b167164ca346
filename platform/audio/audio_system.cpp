/*
 * Advances every playing voice once per frame and tells the back-end what changed. render() takes
 * the listener's pose, and updateSource() turns each source's settings into VoiceParams, which
 * stepVoice() compares with what was last pushed. Time in the clip is kept here by advanceVoice(),
 * not read from the back-end, so sounds end on time even when no voice was free for them. Sources
 * and listeners are held as plain pointers, so they must remove themselves before they die.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_high_pass_filter.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace oto {
namespace {

// Faster than this between two frames is a jump (a respawn, a camera cut), not motion: no Doppler.
constexpr float kTeleportSpeed = 200.0f;  // metres per second
// Doppler velocities along the line of sight are held below this share of the speed of sound, so a
// shift stays within ×1/3..×3 whatever the game does.
constexpr float kDopplerSpeedLimit = 0.5f;

// Applied ahead of the clamps below, because std::clamp lets NaN through.
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// NaN gives 1, -1 gives 0.01 and 5 gives 3. The result is above zero, so a voice that is not
// paused keeps moving towards its end.
float effectivePitch(float pitch) {
    return std::clamp(finiteOr(pitch, 1.0f), 0.01f, 3.0f);
}

// With minDistance 1 and maxDistance 500, a source 10 m away gets 0.1 in logarithmic mode and
// 490/499, about 0.98, in linear mode. The floor of 0.01 keeps the division valid, and raising
// maxD to at least minD keeps the clamp's bounds in order.
float attenuation(const AudioSource& s, float distance) {
    const float minD = std::max(finiteOr(s.minDistance, 1.0f), 0.01f);
    const float maxD = std::max(finiteOr(s.maxDistance, 500.0f), minD);
    const float d = std::clamp(distance, minD, maxD);
    if (s.rolloffMode == AudioRolloffMode::Linear)
        return maxD > minD ? (maxD - d) / (maxD - minD) : 1.0f;
    return minD / d;
}

// Needs two sightings: the first call only records the position and returns zero. With dt 0.02 s,
// a step of 2 m is 100 m/s and counts, while 5 m is 250 m/s and is dropped as a jump. `last` is
// updated even then, so the following frame measures from the new place.
Vector3 velocityOf(const Vector3& now, Vector3& last, bool& hasLast, float dt) {
    Vector3 v(0, 0, 0);
    if (hasLast && dt > 0) {
        v = (now - last) / dt;
        if (!Vec3::IsFinite(v) || glm::length(v) > kTeleportSpeed)
            v = Vector3(0, 0, 0);
    }
    last = now;
    hasLast = true;
    return v;
}

}  // namespace

struct AudioSystem::ListenerPose {
    Vector3 position{0, 0, 0};
    Quaternion inverseRotation{1, 0, 0, 0};
    Vector3 velocity{0, 0, 0};
};

std::unique_ptr<AudioBackend> makeAudioBackend(AudioOutput output) {
    std::unique_ptr<AudioBackend> backend;
    if (output == AudioOutput::Device)
        backend = OpenALBackend::openDevice();
    if (output == AudioOutput::Loopback)
        backend = OpenALBackend::openLoopback();
    // Choosing None is no failure and logs nothing; a device or loopback that would not open falls
    // back to the null back-end.
    if (output != AudioOutput::None && !backend)
        Log::info("audio: the game runs without sound");  // the failed open has said why
    return backend ? std::move(backend) : makeNullAudioBackend();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : m_backend(backend ? std::move(backend) : makeNullAudioBackend()) {}

// With m_system null, a later detach() drops its voices without calling into a destroyed system.
AudioSystem::~AudioSystem() {
    // The engine destroys every object before its systems; anything left just forgets us.
    for (AudioSource* s : m_sources)
        s->m_system = nullptr;
    for (AudioListener* l : m_listeners)
        l->m_system = nullptr;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The handles belong to the old back-end and mean nothing to the new one. At 0, each voice is
    // started afresh by the next stepVoice() at its current time, which also covers any pending
    // seek.
    auto forget = [](AudioVoice& v) {
        v.handle = 0;
        v.seekPending = false;
    };
    for (AudioSource* s : m_sources) {
        if (s->m_main)
            forget(*s->m_main);
        for (AudioVoice& v : s->m_oneShots)
            forget(v);
    }
    m_backend = backend ? std::move(backend) : makeNullAudioBackend();  // the old one stops its voices
    // No clamped gain can equal -1, so the next render() sends the volume to the new back-end.
    m_pushedListenerGain = -1;
}

// Counts voices in the model, including those that have no back-end handle.
int AudioSystem::voiceCount() const {
    int n = 0;
    for (const AudioSource* s : m_sources)
        n += (s->m_main ? 1 : 0) + int(s->m_oneShots.size());
    return n;
}

void AudioSystem::addSource(AudioSource& source) {
    if (std::find(m_sources.begin(), m_sources.end(), &source) != m_sources.end())
        return;
    source.m_systemSlot = m_sources.size();
    m_sources.push_back(&source);
}

// Removes without a search by moving the last source into the gap: taking slot 1 out of 4 puts the
// source from slot 3 there and updates its slot number. The order of sources is therefore not
// kept. The slot is checked against the pointer first, so removing a source that is not listed
// does nothing.
void AudioSystem::removeSource(AudioSource& source) {
    size_t i = source.m_systemSlot;
    if (i >= m_sources.size() || m_sources[i] != &source)
        return;
    m_sources[i] = m_sources.back();
    m_sources[i]->m_systemSlot = i;
    m_sources.pop_back();
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) != m_listeners.end())
        return;
    m_listeners.push_back(&listener);
    if (m_listeners.size() > 1 && !m_warnedListeners) {
        m_warnedListeners = true;
        Log::warning("audio: " + std::to_string(m_listeners.size()) +
                     " audio listeners are enabled; only the first one (on \"" + m_listeners.front()->name() +
                     "\") hears");
    }
}

void AudioSystem::removeListener(AudioListener& listener) {
    // Unlike removeSource(), this keeps the order of the rest, since the order decides which
    // listener counts as the first.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener), m_listeners.end());
}

// Does nothing for a voice that never reached the back-end. Zeroing the handle makes a second
// release harmless.
void AudioSystem::releaseVoice(AudioVoice& voice) {
    if (voice.handle)
        m_backend->stopVoice(voice.handle);
    voice.handle = 0;
}

AudioSystem::ListenerPose AudioSystem::listenerPose(float dt) {
    ListenerPose pose;
    AudioListener* l = activeListener();
    if (!l)
        return pose;
    Transform* t = l->transform();
    pose.position = t->position();
    pose.inverseRotation = Quat::Inverse(t->rotation());
    pose.velocity = velocityOf(pose.position, l->m_lastPosition, l->m_hasLastPosition, dt);
    return pose;
}

// Each call moves every unpaused voice on by the frame's time, so it must run once per frame; a
// second call would make clips end early.
void AudioSystem::render() {
    const float dt = std::max(0.0f, Engine::get().timeState().unscaledDeltaTime);
    m_backend->beginUpdate();
    const float gain = std::clamp(finiteOr(AudioListener::volume, 1.0f), 0.0f, 1.0f);
    // Sent only on change, by comparing with the last value pushed.
    if (gain != m_pushedListenerGain) {
        m_backend->setListenerGain(gain);
        m_pushedListenerGain = gain;
    }
    const bool listenerPaused = AudioListener::pause;
    if (Engine::get().lean() && m_backend->hearsNothing()) {
        // A lean run without a device: nobody hears the mix, so no direction, distance, Doppler
        // or filter is worked out. What the game can read is kept: every voice moves on through its
        // clip at its source's pitch and ends when it would.
        for (AudioSource* s : m_sources)
            stepUnheard(*s, dt, listenerPaused);
        m_backend->endUpdate();
        return;
    }
    const ListenerPose pose = listenerPose(dt);
    for (AudioSource* s : m_sources)
        updateSource(*s, pose, dt, listenerPaused);
    m_backend->endUpdate();
}

void AudioSystem::stepUnheard(AudioSource& s, float dt, bool listenerPaused) {
    if (s.m_main && s.m_main->clip != s.clip) {
        releaseVoice(*s.m_main);
        s.m_main.reset();
    }
    // Positions are not tracked on this path. Forgetting the last one means a later updateSource()
    // starts from zero velocity instead of measuring across the gap.
    s.m_hasLastPosition = false;
    if (!s.m_main && s.m_oneShots.empty()) {
        s.m_paused = false;
        return;
    }
    // Nobody hears the back-end either: a voice only moves on through its clip, and one the back-end
    // already plays (from before) keeps being told.
    const float pitch = effectivePitch(s.pitch);
    const bool paused = s.m_paused || (listenerPaused && !s.ignoreListenerPause);
    const auto step = [&](AudioVoice& v, bool loop) {
        // A voice without a handle is only timed and never started on the back-end.
        if (!v.handle)
            return advanceVoice(v, pitch, paused, loop, dt);
        // Gain, position and filter stay at their defaults here. stepVoice() records them as
        // pushed, so if updateSource() takes over later, the real values show up as changes and
        // are sent.
        VoiceParams p;
        p.pitch = pitch;
        p.loop = loop;
        return stepVoice(v, p, paused, loop, dt);
    };
    if (s.m_main && !step(*s.m_main, s.loop)) {
        releaseVoice(*s.m_main);
        s.m_main.reset();
    }
    for (size_t i = 0; i < s.m_oneShots.size();) {
        if (step(s.m_oneShots[i], false)) {
            ++i;
        } else {
            releaseVoice(s.m_oneShots[i]);
            s.m_oneShots.erase(s.m_oneShots.begin() + std::ptrdiff_t(i));
        }
    }
    if (!s.m_main && s.m_oneShots.empty())
        s.m_paused = false;
}

// Works out one set of parameters for the source, steps the main voice with it, then reuses it for
// each one-shot with its own gain. A voice whose step returns false has ended and is released and
// dropped here.
void AudioSystem::updateSource(AudioSource& s, const ListenerPose& pose, float dt, bool listenerPaused) {
    if (s.m_main && s.m_main->clip != s.clip) {  // the game swapped the clip: the old one stops
        releaseVoice(*s.m_main);
        s.m_main.reset();
    }
    if (!s.m_main && s.m_oneShots.empty()) {
        // Once the source falls idle the pause is lifted, or the next one-shot would be held by a
        // Pause() meant for earlier sounds.
        s.m_paused = false;
        s.m_hasLastPosition = false;
        return;
    }

    const Vector3 position = s.transform()->position();
    const Vector3 velocity = velocityOf(position, s.m_lastPosition, s.m_hasLastPosition, dt);
    const float blend = std::clamp(finiteOr(s.spatialBlend, 0.0f), 0.0f, 1.0f);

    VoiceParams p;
    p.spatialBlend = blend;
    // A muted source still steps its voices at gain 0, so unmuting brings the sound back at the
    // place it would have reached.
    const float volume = s.mute ? 0.0f : std::clamp(finiteOr(s.volume, 0.0f), 0.0f, 1.0f);
    float doppler = 1.0f;
    if (blend > 0) {
        const Vector3 toListener = pose.position - position;
        const float distance = glm::length(toListener);
        // The world offset is turned into the listener's frame: a source to the east of a listener
        // facing east ends up on +Z, straight ahead.
        p.position = pose.inverseRotation * (position - pose.position);
        // Blends between no falloff and full falloff: an attenuation of 0.1 at blend 0.5 gives 1 -
        // 0.9 × 0.5 = 0.55 of the volume.
        p.gain = volume * (1.0f + (attenuation(s, distance) - 1.0f) * blend);
        const float level = std::clamp(finiteOr(s.dopplerLevel, 0.0f), 0.0f, 5.0f) * blend;
        // When source and listener all but coincide there is no direction between them, and
        // dividing by the distance would blow up.
        if (level > 0 && distance > 1e-4f) {
            // Speeds along the line from the source to the listener: approaching raises the pitch.
            const Vector3 u = toListener / distance;
            const float limit = kDopplerSpeedLimit * kSpeedOfSound;
            const float listenerSpeed = std::clamp(glm::dot(pose.velocity, u) * level, -limit, limit);
            const float sourceSpeed = std::clamp(glm::dot(velocity, u) * level, -limit, limit);
            // A listener moving towards the source has a negative speed along u, which raises the
            // numerator; an approaching source has a positive one, which lowers the denominator. A
            // source closing in at a tenth of the speed of sound gives 1 / 0.9, about 1.11. With
            // the limit at half that speed, the denominator cannot reach zero.
            doppler = (kSpeedOfSound - listenerSpeed) / (kSpeedOfSound - sourceSpeed);
        }
    } else {
        p.gain = volume;  // position stays zero: a 2D sound that moves costs nothing
    }
    // The product is not clamped again, so it may pass 3. The same value drives the clip time in
    // advanceVoice(), so a Doppler-raised sound also ends sooner.
    p.pitch = effectivePitch(s.pitch) * doppler;
    AudioHighPassFilter* filter = s.m_filter.get();
    // Looked up every frame, so switching the filter on or off or moving its cutoff takes effect
    // at the next render(). A cutoff of 250 Hz gives (125 / 250)², or 0.25.
    p.highPassGainLF = filter && filter->isActiveAndEnabled()
                           ? AudioHighPassFilter::shelfGain(filter->cutoffFrequency)
                           : 1.0f;

    const bool paused = s.m_paused || (listenerPaused && !s.ignoreListenerPause);
    if (s.m_main) {
        p.loop = s.loop;
        if (!stepVoice(*s.m_main, p, paused, s.loop, dt)) {
            releaseVoice(*s.m_main);
            s.m_main.reset();
        }
    }
    // Saved because p.gain is overwritten for each one-shot; scaling p.gain in place would
    // multiply the scales together. A base of 0.5 with a scale of 2 gives 1.
    const float baseGain = p.gain;
    p.loop = false;
    for (size_t i = 0; i < s.m_oneShots.size();) {
        AudioVoice& v = s.m_oneShots[i];
        p.gain = baseGain * v.volumeScale;
        if (stepVoice(v, p, paused, false, dt)) {
            ++i;
        } else {
            // The release must come before the erase, which destroys the voice and its handle. The
            // index stays put because the next one-shot slides into this slot.
            releaseVoice(v);
            s.m_oneShots.erase(s.m_oneShots.begin() + std::ptrdiff_t(i));
        }
    }
    if (!s.m_main && s.m_oneShots.empty())
        s.m_paused = false;
}

// Moves the voice by the time since the last frame at the rate that was in effect during it, then
// stores the new pitch for the next step: 0.02 s at rate 1.5 adds 0.03 s. A fresh voice stands
// still for one call, since it was not playing during the frame that just passed. Returns false
// when a clip that does not loop has ended; the caller must then release the voice.
bool AudioSystem::advanceVoice(AudioVoice& v, float pitch, bool paused, bool loop, float dt) {
    if (!v.fresh && !paused) {
        v.time += double(dt) * v.rate;
        const double length = v.clip->length();
        if (v.time >= length) {
            if (!loop)
                return false;
            // Keeps the overshoot, so loops do not drift: 2.03 s in a 2 s clip becomes 0.03 s.
            // fmod also copes with a step longer than the whole clip.
            v.time = std::fmod(v.time, length);
        }
    }
    v.fresh = false;
    v.rate = pitch;
    return true;
}

bool AudioSystem::stepVoice(AudioVoice& v, const VoiceParams& p, bool paused, bool loop, float dt) {
    if (!advanceVoice(v, p.pitch, paused, loop, dt))
        return false;
    if (!v.handle) {
        // Not on the back-end yet (just started, a new back-end, or no voice was free last time).
        v.handle = m_backend->startVoice(v.clip, v.time, p, paused);
        v.pushed = p;
        v.backendPaused = paused;
        v.seekPending = false;
        return true;
    }
    // setTime() marked the voice fresh, so advanceVoice() has left v.time exactly at the requested
    // point.
    if (v.seekPending) {
        m_backend->seekVoice(v.handle, v.time);
        v.seekPending = false;
    }
    if (uint32_t changed = v.pushed.changedFields(p)) {
        m_backend->updateVoice(v.handle, p, changed);
        v.pushed = p;
    }
    if (v.backendPaused != paused) {
        m_backend->setVoicePaused(v.handle, paused);
        v.backendPaused = paused;
    }
    return true;
}

AudioSystem& audioSystem() {
    return Engine::get().requiredSystem<AudioSystem>("AudioSystem");
}

void registerAudioTypes() {
    Registry& r = Registry::get();
    // Makes repeated calls harmless: "AudioSource" stands for the whole set registered below.
    if (r.has("AudioSource"))
        return;
    r.enumeration<AudioRolloffMode>("AudioRolloffMode", {{AudioRolloffMode::Logarithmic, "Logarithmic"},
                                                         {AudioRolloffMode::Linear, "Linear"}});
    // The "time" property goes through setTime(), so a value is ignored while the source has no
    // clip and is clamped to the clip's length otherwise.
    r.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .property<float>(
            "time", [](const AudioSource& s) { return s.time(); },
            [](AudioSource& s, const float& t) { s.setTime(t); })
        // Shown in dumps; a file cannot start a sound by setting it (playOnAwake does that).
        .property<bool>(
            "isPlaying", [](const AudioSource& s) { return s.isPlaying(); }, [](AudioSource&, const bool&) {})
        .method("Play", &AudioSource::Play)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("Stop", &AudioSource::Stop);
    r.component<AudioListener>("AudioListener");
    r.component<AudioHighPassFilter>("AudioHighPassFilter")
        .field("cutoffFrequency", &AudioHighPassFilter::cutoffFrequency)
        .field("highpassResonanceQ", &AudioHighPassFilter::highpassResonanceQ);
    r.addStatic("AudioListener.volume", &AudioListener::volume);
    r.addStatic("AudioListener.pause", &AudioListener::pause);
}

}  // namespace oto
