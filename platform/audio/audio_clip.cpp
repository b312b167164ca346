/*
 * Builds AudioClip objects from raw samples or from file bytes, and translates clip references to
 * and from JSON. Every successful path ends in a clip with interleaved floats and a new id.
 * Loading runs from loadAsset() through decode() to one of the two decoders, and a failure comes
 * back as nullptr with text in `error`. Create() also enters its clip in a mutex-guarded table of
 * weak pointers, which the codec's read() searches by id. Whether a clip has a path decides how
 * write() names it.
 */
#include "platform/audio/audio_clip.h"
#include "platform/core/json_text.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/audio/audio_decode.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace oto {
namespace {

constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;

// The counter starts at 1, so 0, the default of m_id, is never handed out. Being atomic, it gives
// distinct ids to clips built on different threads.
uint64_t nextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Clips made in code, by id, so a clone of a source that plays one can find it again.
struct CreatedClips {
    // Guards byId; both Create() and findCreated() hold it for their whole use of the map.
    std::mutex mutex;
    std::unordered_map<uint64_t, std::weak_ptr<AudioClip>> byId;
};
CreatedClips& createdClips() {
    static CreatedClips clips;
    return clips;
}

// Takes both slash styles: "sounds/horn.v2.wav" gives "horn.v2". A dot in first place is kept as
// part of the name, so ".wav" stays ".wav" and not an empty string.
std::string stemOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int samples, int channels,
                                             int frequency, std::vector<float> data) {
    if (channels != 1 && channels != 2) {
        Log::error("AudioClip::Create(\"" + name + "\"): " + std::to_string(channels) +
                   " channels; only mono and stereo clips are supported");
        return nullptr;
    }
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        Log::error("AudioClip::Create(\"" + name + "\"): sample rate " + std::to_string(frequency) +
                   " Hz is outside 1000..384000");
        return nullptr;
    }
    if (samples <= 0) {
        Log::error("AudioClip::Create(\"" + name + "\"): a clip needs at least one sample");
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = name;
    clip->m_samples = samples;
    clip->m_channels = channels;
    clip->m_frequency = frequency;
    // A vector that is too long is cut as well. The product is taken in size_t, so a large
    // `samples` times 2 cannot overflow int.
    data.resize(size_t(samples) * size_t(channels), 0.0f);
    // A NaN or infinity from generated data becomes silence here, before anything can mix it.
    for (float& v : data)
        if (!std::isfinite(v))
            v = 0.0f;
    clip->m_data = std::move(data);
    clip->m_id = nextClipId();
    CreatedClips& reg = createdClips();
    std::lock_guard lock(reg.mutex);
    // The table holds weak pointers and so keeps no clip alive. Dead entries are swept on each
    // Create(), which stops the map from growing with every clip ever made.
    for (auto it = reg.byId.begin(); it != reg.byId.end();)  // forget clips that are gone
        it = it->second.expired() ? reg.byId.erase(it) : std::next(it);
    reg.byId[clip->m_id] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::findCreated(uint64_t id) {
    CreatedClips& reg = createdClips();
    std::lock_guard lock(reg.mutex);
    auto it = reg.byId.find(id);
    // An entry can outlast its clip until the next sweep; lock() then yields nullptr, the same
    // answer as for an unknown id.
    return it == reg.byId.end() ? nullptr : it->second.lock();
}

std::shared_ptr<AudioClip> AudioClip::decode(const std::string& bytes, const std::string& displayName,
                                             std::string& error) {
    audio_decode::DecodedSound sound;
    bool ok = false;
    // The size test comes first because memcmp reads four bytes.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        ok = audio_decode::decodeWav(bytes, sound, error);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        ok = audio_decode::decodeOggVorbis(bytes, sound, error);
    else
        error = "not a WAV or Ogg Vorbis file (it starts with neither \"RIFF\" nor \"OggS\")";
    if (!ok)
        return nullptr;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = displayName;
    clip->m_channels = sound.channels;
    clip->m_frequency = sound.frequency;
    // Counts frames, not values: 88200 values in 2 channels are 44100 samples. It must run before
    // the vector is moved from, and it needs a decoder that reports at least one channel on
    // success.
    clip->m_samples = int(sound.data.size() / size_t(sound.channels));
    clip->m_data = std::move(sound.data);
    clip->m_id = nextClipId();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = fileOpenError(fullPath);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::shared_ptr<AudioClip> clip = decode(ss.str(), stemOf(fullPath), error);
    if (clip)
        clip->m_path = fullPath;
    return clip;
}

void FieldCodec<std::shared_ptr<AudioClip>>::read(const Json& j, std::shared_ptr<AudioClip>& out,
                                                  LoadContext& ctx) {
    // Cleared first, so every failing branch below leaves the field null and not on its former
    // clip.
    out = nullptr;
    if (j.is_null())
        return;
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        out = Resources::Load<AudioClip>(path);
        if (!out)
            ctx.fail("sound \"" + path + "\" could not be loaded (see the error above)");
        return;
    }
    // The sign is checked on a signed read, since a negative id read as unsigned would turn into a
    // huge one.
    if (j.is_object() && j.contains("id") && j["id"].is_number_integer() && j["id"].get<int64_t>() >= 0) {
        out = AudioClip::findCreated(j["id"].get<uint64_t>());
        if (!out)
            ctx.fail("the clip made in code that this refers to no longer exists");
        return;
    }
    ctx.fail("expected the path of a sound under assets/ (\"sounds/horn.wav\") or null");
}

Json FieldCodec<std::shared_ptr<AudioClip>>::write(const std::shared_ptr<AudioClip>& clip, SaveContext&) {
    if (!clip)
        return nullptr;
    if (clip->path().empty())
        return Json{{"createdClip", clip->name()}, {"id", clip->id()}};
    // Back to the path under assets/ that a scene file would name.
    if (Engine::exists()) {
        // The slash in the prefix keeps a sibling folder from matching: with "/game/assets",
        // "/game/assets/sounds/horn.wav" becomes "sounds/horn.wav", while "/game/assets2/horn.wav"
        // is written in full.
        std::string prefix = Engine::get().assetsDir() + "/";
        if (clip->path().compare(0, prefix.size(), prefix) == 0)
            return clip->path().substr(prefix.size());
    }
    return clip->path();
}

}  // namespace oto
