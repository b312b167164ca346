// Ogg Vorbis through libvorbisfile, decoded whole into memory: our music and effects are short, and a
// clip in memory loops without a seam.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_decode.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace oto::audio_decode {
namespace {

// A read cursor over bytes it does not own. pos stays within 0..size, so size - pos never wraps.
struct MemoryStream {
    const char* data;
    size_t size;
    size_t pos;
};

// Works like fread and hands out whole items: with 10 bytes left, size 4 and count 5 it copies 8
// bytes, returns 2 and leaves 2 unread. At the end it returns 0.
size_t memRead(void* ptr, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemoryStream*>(source);
    if (size == 0)
        return 0;
    size_t n = std::min(count, (m->size - m->pos) / size);
    std::memcpy(ptr, m->data + m->pos, n * size);
    m->pos += n * size;
    return n;
}

// A target outside the data fails and leaves pos where it was. A target equal to size is allowed,
// since vorbisfile seeks to the end to learn the length.
int memSeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(m->pos)
                                            : ogg_int64_t(m->size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(m->size))
        return -1;
    m->pos = size_t(target);
    return 0;
}

long memTell(void* source) {
    return long(static_cast<MemoryStream*>(source)->pos);
}

}  // namespace

// out is written once the format checks have passed. A failure after that can leave samples in it,
// so callers must go by the return value.
bool decodeOggVorbis(const std::string& bytes, DecodedSound& out, std::string& error) {
    MemoryStream stream{bytes.data(), bytes.size(), 0};
    ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) {
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    // Declared after the open succeeded, so each return below clears the decoder, and does so
    // while stream still exists.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&vf};

    const vorbis_info* info = ov_info(&vf, -1);
    if (!info) {
        error = "the Ogg Vorbis stream has no header";
        return false;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels; only mono and stereo sounds are supported";
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " Hz is outside 1000..384000";
        return false;
    }
    // The output has one channel count and one rate, so a chained link that differs could not be
    // stored beside the others.
    for (long link = 0; link < ov_streams(&vf); ++link) {
        const vorbis_info* li = ov_info(&vf, int(link));
        if (li && (li->channels != channels || li->rate != rate)) {
            error = "the file chains streams with different channel counts or sample rates";
            return false;
        }
    }

    out.channels = channels;
    out.frequency = int(rate);
    out.data.clear();
    // The total merely sizes the reservation (44100 stereo frames reserve 88200 floats). A
    // negative total is an error code and is skipped; the read loop decides the real length.
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0)
        out.data.reserve(size_t(total) * size_t(channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // n counts frames per channel, at most 4096 and often fewer. pcm points to the decoder's
        // own buffers, one per channel, so they are interleaved before the next read.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0)
            break;
        if (n == OV_HOLE)
            continue;  // a gap in the stream: skip it, as players do
        if (n < 0) {
            error = "the Ogg Vorbis data is damaged (decoder error " + std::to_string(n) + ")";
            return false;
        }
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) {
                // 1.3 becomes 1.0, while NaN and both infinities become silence.
                float v = pcm[c][i];
                out.data.push_back(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
            }
    }
    if (out.data.empty()) {
        error = "the Ogg Vorbis stream holds no samples";
        return false;
    }
    return true;
}

}  // namespace oto::audio_decode
