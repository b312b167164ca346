// RIFF/WAVE reader. We walk the chunks ourselves instead of trusting fixed offsets: sound tools put
// LIST, fact or cue chunks before the data, and a cut-off file must fail with a reason rather than
// play garbage.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/audio/audio_decode.h"

namespace oto::audio_decode {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// With this code the real format sits further on in the chunk, so decodeWav replaces it before
// checking what is supported.
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t u16(const unsigned char* p) {
    // WAV numbers are little-endian; building them from bytes works on any host and at any
    // alignment. The bytes 0x44 0xAC give 0xAC44, which is 44100.
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t u32(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more would
    // not fit a signed int after << 24.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The four bytes can be anything in a damaged file, so those outside printable ASCII become '?' to
// keep the error message readable.
std::string chunkName(const unsigned char* p) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += (p[i] >= 32 && p[i] < 127) ? char(p[i]) : '?';
    return s;
}

// Reads bits / 8 bytes at p and relies on decodeWav having accepted the format and size. PCM comes
// out from -1 to just below or at 1; float samples are passed on without clamping.
float sampleAt(const unsigned char* p, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        uint32_t raw = u32(p);
        float f;
        std::memcpy(&f, &raw, sizeof f);
        return std::isfinite(f) ? f : 0.0f;  // one NaN would poison the whole mix
    }
    switch (bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return float(int16_t(u16(p))) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word so that the shift back down copies the sign
            // bit: FF FF FF becomes 0xFFFFFF00, then -1, where a plain 24-bit assembly would give
            // 16777215.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default:
            return float(double(int32_t(u32(p))) / 2147483648.0);
    }
}

}  // namespace

// Walks all chunks first, noting the format and where the samples lie, then checks the format and
// converts. `out` is written only once every check has passed, so a false return leaves it as it
// was and puts the reason in `error`.
bool decodeWav(const std::string& bytes, DecodedSound& out, std::string& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false, haveData = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataOffset = 0, dataSize = 0;

    size_t pos = 12;
    // The padding step can leave pos one past the end; adding on the left, rather than subtracting
    // pos from size, keeps that case from wrapping round.
    while (pos + 8 <= size) {
        const unsigned char* h = b + pos;
        const size_t chunkSize = u32(h + 4);
        const size_t body = pos + 8;
        // The loop condition guarantees body <= size, so this subtraction cannot wrap.
        if (chunkSize > size - body) {
            if (std::memcmp(h, "data", 4) == 0)
                error = "the sample data is cut short: the header promises " + std::to_string(chunkSize) +
                        " bytes, the file holds " + std::to_string(size - body);
            else
                error = "chunk '" + chunkName(h) + "' runs past the end of the file";
            return false;
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                error = "the 'fmt ' chunk is too short (" + std::to_string(chunkSize) + " bytes, needs 16)";
                return false;
            }
            format = u16(b + body);
            channels = u16(b + body + 2);
            rate = u32(b + body + 4);
            blockAlign = u16(b + body + 12);
            bits = u16(b + body + 14);
            if (format == kFormatExtensible) {
                if (chunkSize < 40) {
                    error =
                        "the extensible 'fmt ' chunk is too short (" + std::to_string(chunkSize) + " bytes)";
                    return false;
                }
                format = u16(b + body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(h, "data", 4) == 0 && !haveData) {
            // Only the position is noted, since the format chunk may still follow. Later data
            // chunks are skipped.
            dataOffset = body;
            dataSize = chunkSize;
            haveData = true;
        }
        // A chunk of 5 bytes with its body at 20 is followed by one at 26, not 25.
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }

    if (!haveFormat) {
        error = "no 'fmt ' chunk: the file does not say how its samples are stored";
        return false;
    }
    if (!haveData) {
        error = "no 'data' chunk: the file holds no samples";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels; only mono and stereo sounds are supported";
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " Hz is outside 1000..384000";
        return false;
    }
    const bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFormatFloat && bits == 32;
    if (!pcmOk && !floatOk) {
        error = "sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                " bits is not supported (use PCM 8/16/24/32-bit or 32-bit float)";
        return false;
    }
    const int bytesPerSample = bits / 8;
    // Channels are 1 or 2 and samples 1 to 4 bytes here, so a block size that passes is between 1
    // and 8 and the division below cannot be by zero.
    if (blockAlign != channels * bytesPerSample) {
        error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    // Ten bytes of 16-bit stereo (4 bytes a frame) give 2 frames.
    const size_t frames = dataSize / blockAlign;  // a partial frame at the end is dropped
    if (frames == 0) {
        error = "the 'data' chunk holds no samples";
        return false;
    }
    if (frames > size_t(INT32_MAX)) {
        error = "too many samples";
        return false;
    }

    out.channels = channels;
    out.frequency = int(rate);
    out.data.resize(frames * channels);
    const unsigned char* p = b + dataOffset;
    // Steps by sample, not by frame, so stereo stays interleaved left, right. The rounded-down
    // frame count keeps the last read inside the chunk.
    for (size_t i = 0; i < out.data.size(); ++i, p += bytesPerSample)
        out.data[i] = sampleAt(p, format, bits);
    return true;
}

}  // namespace oto::audio_decode
