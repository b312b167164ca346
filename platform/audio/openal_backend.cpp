/*
 * Plays clips as voices on OpenAL sources, either on the default output device or into memory when
 * render is called. A voice handle is a slot index plus one; each slot owns a source that is kept
 * and used again after its voice stops. A clip's samples are uploaded on its first start and
 * shared by later voices through a table keyed by clip id, which endUpdate clears of dead clips
 * now and then. Parameter changes belong between beginUpdate and endUpdate, which bind the context
 * and, where OpenAL can, make the changes take effect together.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace oto {
namespace {

// OpenAL Soft's default source limit is 256; a car uses about fifteen and a scene a few more.
constexpr int kMaxVoices = 255;
// Buffers of clips nobody holds any more are deleted every this many frames.
constexpr int kSweepInterval = 300;

template <class F>
F alcProc(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}
template <class F>
F alProc(const char* name) {
    return reinterpret_cast<F>(alGetProcAddress(name));
}

}  // namespace

// Owns the device, the context and the OpenAL objects made in it. The open functions fill it step
// by step and simply drop it on failure, so the destructor must cope with one that is half set up.
struct OpenALBackend::Impl {
    struct Slot {
        ALuint source = 0;
        ALuint filter = 0;  // made on first use
        bool inUse = false;
        bool paused = false;  // the model holds it
        // Tells a voice that was started paused, and so has nothing to pause yet, from one that
        // has been played.
        bool playCalled = false;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it plays
    };
    // The reference is weak so that the table does not keep a clip alive. A slot that plays the
    // clip holds a strong one, so the entry cannot expire while its buffer is attached to a
    // source.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int frequency = 44100;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
    bool efx = false;
    bool radius = false;
    bool float32 = false;
    bool warnedNoEfx = false;
    bool warnedNoVoices = false;
    int voiceLimit = kMaxVoices;
    int updates = 0;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::unordered_map<uint64_t, Buffer> buffers;

    // OpenAL calls act on the current context, which another back-end may have changed.
    // updateVoice and endUpdate do not call this themselves: they rely on the context beginUpdate
    // bound.
    void bind() {
        if (alcGetCurrentContext() != context)
            alcMakeContextCurrent(context);
    }

    // Accepts a null context, so callers can pass on a failed alcCreateContext unchecked. The
    // context has to be current before the extension queries and the settings below.
    bool init() {
        if (!context || !alcMakeContextCurrent(context))
            return false;
        efx = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
        if (efx) {
            genFilters = alProc<LPALGENFILTERS>("alGenFilters");
            deleteFilters = alProc<LPALDELETEFILTERS>("alDeleteFilters");
            filteri = alProc<LPALFILTERI>("alFilteri");
            filterf = alProc<LPALFILTERF>("alFilterf");
            // Filters count as present once all four functions are found, so code guarded by efx
            // can call them without further tests.
            efx = genFilters && deleteFilters && filteri && filterf;
        }
        if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
            deferUpdates = alProc<LPALDEFERUPDATESSOFT>("alDeferUpdatesSOFT");
            processUpdates = alProc<LPALPROCESSUPDATESSOFT>("alProcessUpdatesSOFT");
        }
        radius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
        float32 = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        ALCint mono = 0;
        // A device that reports 64 mono sources gives a limit of 64, one that reports 1000 stays
        // at 255, and one that reports none keeps the default.
        alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
        if (mono > 0)
            voiceLimit = std::min(kMaxVoices, int(mono));
        // Falloff and Doppler are worked out by the AudioSystem per source (OpenAL's Doppler is one
        // setting for the whole context; ours has a level per source).
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.0f);
        alListenerf(AL_GAIN, 1.0f);
        return alGetError() == AL_NO_ERROR;
    }

    // The order matters. A buffer cannot be deleted while a source uses it, so sources are
    // stopped, detached and deleted first. The context is released before it is destroyed, and the
    // device is closed last because closing fails while it still has a context.
    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (Slot& s : slots) {
                alSourceStop(s.source);
                alSourcei(s.source, AL_BUFFER, 0);
                alDeleteSources(1, &s.source);
                if (s.filter)
                    deleteFilters(1, &s.filter);
            }
            for (auto& [id, b] : buffers)
                alDeleteBuffers(1, &b.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
    }

    // Returns null for 0, for a handle past the end and for a voice that has stopped, so late
    // calls do nothing. Handles are used again, though: a caller must forget one after stopVoice,
    // or it may reach a newer voice.
    Slot* slotOf(VoiceHandle h) {
        if (h == 0 || h > slots.size() || !slots[h - 1].inUse)
            return nullptr;
        return &slots[h - 1];
    }

    // Takes the slot freed last before making a new one: after handle 5 stops, slot 4 comes back
    // as handle 5. Returns 0 when the limit is reached. Adding a slot can move the vector, so no
    // Slot reference may be held across this call.
    VoiceHandle acquire() {
        if (!freeSlots.empty()) {
            uint32_t i = freeSlots.back();
            freeSlots.pop_back();
            slots[i].inUse = true;
            return i + 1;
        }
        if (int(slots.size()) >= voiceLimit)
            return 0;
        Slot s;
        // Clears any older error, so the check below speaks for alGenSources alone.
        alGetError();
        alGenSources(1, &s.source);
        if (alGetError() != AL_NO_ERROR) {
            voiceLimit = int(slots.size());  // the device has no more
            return 0;
        }
        // Positions are taken relative to the listener, so VoiceParams::position must already be
        // in the listener's frame.
        alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s.source, AL_MAX_GAIN, 4.0f);  // one-shots may be scaled above 1
        alSourcef(s.source, AL_ROLLOFF_FACTOR, 0.0f);
        s.inUse = true;
        slots.push_back(s);
        return VoiceHandle(slots.size());
    }

    // Returns the clip's shared buffer, uploading it on first use, or 0 when OpenAL refuses it. A
    // refusal is not stored, so the next start of that clip tries again.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end())
            return it->second.buffer;
        const std::vector<float>& data = clip->data();
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        if (float32) {
            ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
            alBufferData(b, format, data.data(), ALsizei(data.size() * sizeof(float)), clip->frequency());
        } else {
            // Without float support the samples go up as 16 bits: 0.5 becomes 16384 and -1 becomes
            // -32767. The clamp matters because 1.5 would give 49151, which does not fit. OpenAL
            // copies the data, so the temporary vector may go.
            std::vector<int16_t> pcm(data.size());
            for (size_t i = 0; i < data.size(); ++i)
                pcm[i] = int16_t(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
            ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
            alBufferData(b, format, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->frequency());
        }
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            Log::warning("audio: OpenAL refused the samples of clip \"" + clip->name() +
                         "\"; it stays silent");
            return 0;
        }
        buffers[clip->id()] = {clip, b};
        return b;
    }

    // Deletes the buffers of clips that have expired. It can run while voices play, because their
    // slots keep their clips alive.
    void sweepBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Pushes just the groups named in changed; the source keeps its old values for the rest. A
    // recycled source still carries the last voice's settings, so a new voice has to pass All.
    void apply(Slot& s, const VoiceParams& p, uint32_t changed) {
        if (changed & VoiceParams::Gain)
            alSourcef(s.source, AL_GAIN, std::max(0.0f, p.gain));
        // OpenAL refuses a negative pitch and would keep the old one, so zero and below become a
        // very slow 0.001.
        if (changed & VoiceParams::Pitch)
            alSourcef(s.source, AL_PITCH, std::max(0.001f, p.pitch));
        // Position and blend share one branch because both feed the point and the radius computed
        // here.
        if (changed & (VoiceParams::Position | VoiceParams::Blend)) {
            // A source heard from inside its radius is spread around the listener (OpenAL's source
            // radius): we put it at the blend's distance along its direction, inside a sphere of
            // radius 1 - blend, so it goes from all round (blend 0) to a point (blend 1) with about
            // the same loudness all the way. Z flips into OpenAL's frame here.
            const float length = glm::length(p.position);
            // For position (3, 0, 4) and blend 0.5 the length is 5 and the direction (0.6, 0,
            // 0.8), so the source goes to (0.3, 0, -0.4) with radius 0.5. Without the radius
            // extension it sits at the full unit distance for any blend above 0. A position closer
            // than 1e-4 has no usable direction and would divide by almost nothing, so it is
            // centred and, where radius is supported, heard from all round.
            const float b = std::clamp(p.spatialBlend, 0.0f, 1.0f);
            Vector3 at(0, 0, 0);
            if (b > 0 && length >= 1e-4f)
                at = (p.position / length) * (radius ? b : 1.0f);
            alSource3f(s.source, AL_POSITION, at.x, at.y, -at.z);
            if (radius)
                alSourcef(s.source, AL_SOURCE_RADIUS, at == Vector3(0, 0, 0) ? 1.0f : 1.0f - b);
        }
        if (changed & VoiceParams::Filter)
            applyFilter(s, p.highPassGainLF);
        if (changed & VoiceParams::Loop)
            alSourcei(s.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    void applyFilter(Slot& s, float gainLF) {
        // At 1 or above the low band passes untouched, so the filter is detached from the source.
        // The slot keeps the filter object for its next use.
        if (gainLF >= 1.0f) {
            if (efx)
                alSourcei(s.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            return;
        }
        if (!efx) {
            if (!warnedNoEfx)
                Log::warning("audio: this OpenAL has no EFX filters; high-pass filters are not heard");
            warnedNoEfx = true;
            return;
        }
        if (!s.filter) {
            genFilters(1, &s.filter);
            filteri(s.filter, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
        }
        filterf(s.filter, AL_HIGHPASS_GAIN, 1.0f);
        // OpenAL Soft runs its low shelf twice over a source's direct path (measured: a GAINLF of g
        // leaves g² of the low band), so we ask for the square root of the level we want.
        filterf(s.filter, AL_HIGHPASS_GAINLF, std::sqrt(std::clamp(gainLF, 0.0f, 1.0f)));
        // A source copies the filter's settings when it is attached, so re-attach after each change.
        alSourcei(s.source, AL_DIRECT_FILTER, ALint(s.filter));
    }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
OpenALBackend::~OpenALBackend() = default;

// Opens the system's default output. On failure it warns and returns null, and Impl's destructor
// gives back whatever was opened.
std::unique_ptr<OpenALBackend> OpenALBackend::openDevice() {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        Log::warning("audio: no sound output device could be opened");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->init()) {
        Log::warning("audio: the sound output device could not be set up");
        return nullptr;
    }
    // The rate is read back from the device, which chooses its own; 44100 stands if it reports
    // none.
    ALCint freq = 0;
    alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &freq);
    if (freq > 0)
        impl->frequency = freq;
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

// A loopback device mixes when asked rather than in real time, so its voices move on only as
// render is called. The format is checked before the context is created, since the context is
// asked for exactly that format.
std::unique_ptr<OpenALBackend> OpenALBackend::openLoopback(int frequency) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Log::warning("audio: this OpenAL has no loopback device");
        return nullptr;
    }
    auto openLoop = alcProc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    impl->frequency = frequency;
    impl->device = openLoop ? openLoop(nullptr) : nullptr;
    if (!impl->device) {
        Log::warning("audio: the OpenAL loopback device could not be opened");
        return nullptr;
    }
    impl->renderSamples = alcProc<LPALCRENDERSAMPLESSOFT>(impl->device, "alcRenderSamplesSOFT");
    auto formatSupported =
        alcProc<LPALCISRENDERFORMATSUPPORTEDSOFT>(impl->device, "alcIsRenderFormatSupportedSOFT");
    if (!impl->renderSamples || !formatSupported ||
        !formatSupported(impl->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        Log::warning("audio: the OpenAL loopback device cannot mix stereo float samples at " +
                     std::to_string(frequency) + " Hz");
        return nullptr;
    }
    // Plain stereo panning and no limiter, so what tests measure is the mix itself.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            frequency,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    impl->context = alcCreateContext(impl->device, attrs);
    if (!impl->init()) {
        Log::warning("audio: the OpenAL loopback device could not be set up");
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

const char* OpenALBackend::name() const {
    return m->loopback ? "openal-loopback" : "openal";
}
bool OpenALBackend::isLoopback() const {
    return m->loopback;
}
int OpenALBackend::frequency() const {
    return m->frequency;
}
bool OpenALBackend::hasFilters() const {
    return m->efx;
}

// Returns interleaved stereo, two floats per frame: 441 frames give 882 floats and move the mix on
// by 10 ms at 44100 Hz. On a real device the result is silence of the same length, and for zero or
// fewer frames it is empty.
std::vector<float> OpenALBackend::render(int frames) {
    std::vector<float> out(size_t(std::max(frames, 0)) * 2, 0.0f);
    if (!m->loopback || frames <= 0)
        return out;
    m->bind();
    m->renderSamples(m->device, out.data(), frames);
    return out;
}

// Holds changes back until endUpdate, so the mixer does not catch a frame half applied. Where the
// extension is absent they take effect one by one.
void OpenALBackend::beginUpdate() {
    m->bind();
    if (m->deferUpdates)
        m->deferUpdates();
}

void OpenALBackend::endUpdate() {
    if (m->processUpdates)
        m->processUpdates();
    // The first sweep comes at the 300th update, about five seconds in at 60 frames per second.
    if (++m->updates % kSweepInterval == 0)
        m->sweepBuffers();
}

void OpenALBackend::setListenerGain(float gain) {
    m->bind();
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

// Returns 0 when there is no clip, no free voice or no usable buffer; the other calls ignore that
// handle.
VoiceHandle OpenALBackend::startVoice(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                                      const VoiceParams& params, bool paused) {
    if (!clip)
        return 0;
    m->bind();
    VoiceHandle h = m->acquire();
    if (!h) {
        if (!m->warnedNoVoices)
            Log::warning("audio: all " + std::to_string(m->voiceLimit) +
                         " OpenAL voices are busy; new sounds stay silent until one frees");
        m->warnedNoVoices = true;
        return 0;
    }
    // Taken after acquire, which may have moved the slots.
    Impl::Slot& s = m->slots[h - 1];
    ALuint buffer = m->bufferFor(clip);
    // Nothing is attached to the source yet, so handing the slot back is all the undoing needed.
    if (!buffer) {
        s.inUse = false;
        m->freeSlots.push_back(h - 1);
        return 0;
    }
    s.clip = clip;
    // The buffer goes on first because the offset below is measured in its samples. The offset is
    // set before playing, so the voice does not sound from the clip's start.
    alSourcei(s.source, AL_BUFFER, ALint(buffer));
    m->apply(s, params, VoiceParams::All);
    alSourcef(s.source, AL_SEC_OFFSET, float(std::max(0.0, offsetSeconds)));
    s.paused = paused;
    s.playCalled = !paused;
    if (!paused)
        alSourcePlay(s.source);
    return h;
}

void OpenALBackend::updateVoice(VoiceHandle voice, const VoiceParams& params, uint32_t changed) {
    if (Impl::Slot* s = m->slotOf(voice))
        m->apply(*s, params, changed);
}

void OpenALBackend::setVoicePaused(VoiceHandle voice, bool paused) {
    Impl::Slot* s = m->slotOf(voice);
    if (!s || s->paused == paused)
        return;
    m->bind();
    s->paused = paused;
    if (paused) {
        // A voice started paused has never played, so there is nothing to halt.
        if (s->playCalled)
            alSourcePause(s->source);
        return;
    }
    // A voice started paused is still AL_INITIAL here and begins at the offset startVoice stored;
    // one paused midway carries on from where it was.
    ALint state = AL_INITIAL;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    // A sound that already ran out on the device stays over (playing it again would restart it).
    if (state == AL_STOPPED)
        return;
    alSourcePlay(s->source);
    s->playCalled = true;
}

void OpenALBackend::seekVoice(VoiceHandle voice, double seconds) {
    Impl::Slot* s = m->slotOf(voice);
    if (!s)
        return;
    m->bind();
    // The state decides whether the new offset is enough. A playing source jumps by itself, while
    // one that ran out needs another play call to sound from the new place. A held voice is not
    // started here.
    ALint state = AL_INITIAL;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    alSourcef(s->source, AL_SEC_OFFSET, float(std::max(0.0, seconds)));
    if (state == AL_STOPPED && !s->paused)
        alSourcePlay(s->source);  // a jump back into a clip that ended
}

void OpenALBackend::stopVoice(VoiceHandle voice) {
    Impl::Slot* s = m->slotOf(voice);
    if (!s)
        return;
    m->bind();
    alSourceStop(s->source);
    // Detaching the buffer must come before the clip is let go: once the clip expires,
    // sweepBuffers deletes the buffer, which OpenAL refuses while a source still uses it.
    alSourcei(s->source, AL_BUFFER, 0);
    s->inUse = false;
    s->clip.reset();
    m->freeSlots.push_back(voice - 1);
}

}  // namespace oto
