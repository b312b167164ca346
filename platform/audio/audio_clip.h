#pragma once
// A sound in memory: interleaved float samples in -1..1, mono or stereo, at the file's own sample
// rate. Clips come from WAV or Ogg Vorbis files under assets/ (Resources::Load<AudioClip>) or are made
// in code (AudioClip::Create: test tones, generated effects). A clip is shared: every source that
// plays it holds it, and the back-end keeps one uploaded copy per clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_codec_fwd.h"

namespace oto {

class AudioClip {
  public:
    // A clip made in code. `data` holds `samples` frames of `channels` interleaved values (a shorter
    // vector is padded with silence). nullptr and an error line when the shape is impossible:
    // channels other than 1 or 2, a sample rate outside 1000..384000 Hz, or no samples.
    static std::shared_ptr<AudioClip> Create(const std::string& name, int samples, int channels,
                                             int frequency, std::vector<float> data);

    // Resources::Load<AudioClip> calls this with the full path. WAV (PCM 8/16/24/32-bit, IEEE float
    // 32-bit, mono or stereo) and Ogg Vorbis (mono or stereo), told apart by their first bytes.
    static std::shared_ptr<AudioClip> loadAsset(const std::string& fullPath, std::string& error);
    // The same from bytes already in memory; `displayName` names the sound in the clip.
    static std::shared_ptr<AudioClip> decode(const std::string& bytes, const std::string& displayName,
                                             std::string& error);

    // File name without folder and extension for a loaded clip; the given name for a made one.
    const std::string& name() const { return m_name; }
    // Full path of the file it came from; empty for a clip made in code.
    const std::string& path() const { return m_path; }
    float length() const { return float(double(m_samples) / m_frequency); }  // seconds
    int samples() const { return m_samples; }                                // frames per channel
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }              // samples per second per channel
    const std::vector<float>& data() const { return m_data; }  // samples × channels, interleaved
    // Process-wide number of this clip, never reused (back-ends key their uploaded copies by it).
    uint64_t id() const { return m_id; }

    // A clip made in code, found by its id (clones of a source that plays a made clip resolve it
    // this way); nullptr once the clip is gone.
    static std::shared_ptr<AudioClip> findCreated(uint64_t id);

  private:
    AudioClip() = default;
    std::string m_name, m_path;
    int m_samples = 0, m_channels = 1, m_frequency = 44100;
    std::vector<float> m_data;
    uint64_t m_id = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// A clip field in a scene file is the path of a sound under assets/ ("sounds/horn.wav") or null. A
// path that cannot be loaded is a content error of the file. Clips made in code are written as
// {"createdClip": name, "id": n}, which only a clone made in the same run can read back.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void read(const Json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<AudioClip>& clip, SaveContext& ctx);
};

}  // namespace oto
