/*
 * Creates textures from image files or from pixels in memory and finds them again by path. For a
 * file it reads the size from the PNG or JPEG header, and for PNG also checks each chunk up to the
 * end marker, but it does not decode the picture. File textures are shared through a cache keyed
 * by full path, and memory textures are listed under generated paths. Both tables hold weak
 * pointers, so a texture lives only as long as someone else owns it.
 */
#include "platform/ui/texture.h"
#include "platform/core/json_text.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/resources.h"

namespace oto {
namespace {

// File-backed textures by full path, so a sprite and a texture of one file share the GPU copy.
std::unordered_map<std::string, std::weak_ptr<Texture>>& fileTextures() {
    // An entry may outlive its texture, so a hit counts only if lock() still returns an object.
    static std::unordered_map<std::string, std::weak_ptr<Texture>> cache;
    return cache;
}

std::unordered_map<std::string, std::weak_ptr<Texture>>& memoryTextures() {
    static std::unordered_map<std::string, std::weak_ptr<Texture>> table;
    return table;
}

// Reads the first byte as the highest: 00 00 01 00 gives 256. Four bytes are the most that fit the
// result.
uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The stream must stand just after the eight signature bytes. w and h are set only on success.
bool pngSize(std::istream& in, int& w, int& h, std::string& error) {
    // After the signature: the IHDR chunk's length (4), "IHDR", width (4), height (4).
    unsigned char b[16];
    if (!in.read(reinterpret_cast<char*>(b), 16)) {
        error = "truncated PNG header";
        return false;
    }
    if (std::string(reinterpret_cast<char*>(b + 4), 4) != "IHDR") {
        error = "PNG file without an IHDR chunk first";
        return false;
    }
    uint32_t uw = bigEndian(b + 8, 4), uh = bigEndian(b + 12, 4);
    // Compared while still unsigned: a size with its top bit set would turn negative as an int and
    // slip under the limit. Zero passes here and is refused by readImageSize.
    if (uw > uint32_t(Texture::kMaxSide) || uh > uint32_t(Texture::kMaxSide)) {
        error = "image is " + std::to_string(uw) + " x " + std::to_string(uh) + " pixels; at most " +
                std::to_string(Texture::kMaxSide) + " on a side";
        return false;
    }
    w = int(uw);
    h = int(uh);
    return true;
}

// The CRC-32 that PNG uses, one table lookup per byte. The register starts with all bits set and
// is inverted at the end.
uint32_t crc32Of(const unsigned char* p, size_t n) {
    // Built once, on the first call: entry i is what the byte i leaves after eight single-bit
    // steps.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Every chunk after the signature whole and carrying the checksum of its bytes, picture data present
// and the end marker reached: a damaged body shows here, when the texture is loaded, in a headless
// run as in a window (where it would otherwise fail to decode and draw white), without decoding.
bool pngChunksSound(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    // Skips the signature, which the caller has already compared in part.
    in.seekg(8);
    std::vector<unsigned char> data;
    bool sawData = false;
    for (int chunk = 0;; ++chunk) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) {
            error = "PNG file cut short (it ends before its IEND chunk)";
            return false;
        }
        const uint32_t len = bigEndian(head, 4);
        // Checked before the buffer is sized from it, so a damaged length cannot ask for up to 4
        // GB.
        if (len > (1u << 30)) {
            error = "PNG chunk " + std::to_string(chunk) + " claims " + std::to_string(len) + " bytes";
            return false;
        }
        // The checksum covers the chunk's type and data but not its length, so the four type bytes
        // go in front of the data. A chunk with 13 data bytes is summed over 17.
        data.assign(head + 4, head + 8);
        data.resize(size_t(len) + 4);
        unsigned char crc[4];
        // An empty chunk such as IEND reads zero bytes here, which succeeds, and then its
        // checksum.
        if (!in.read(reinterpret_cast<char*>(data.data() + 4), std::streamsize(len)) ||
            !in.read(reinterpret_cast<char*>(crc), 4)) {
            error = "PNG file cut short inside chunk " + std::to_string(chunk);
            return false;
        }
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        if (crc32Of(data.data(), data.size()) != bigEndian(crc, 4)) {
            error = "PNG chunk " + std::to_string(chunk) + " (" + type +
                    ") is damaged: its checksum does not match";
            return false;
        }
        sawData = sawData || type == "IDAT";
        // The walk ends here; bytes after this chunk are not looked at.
        if (type == "IEND") {
            if (!sawData)
                error = "PNG file without picture data (no IDAT chunk)";
            return sawData;
        }
    }
}

// Walks from segment to segment until a frame header gives the size. Running out of data, or
// meeting the scan or the end marker first, leaves the loop for the shared error at the bottom.
bool jpegSize(std::istream& in, int& w, int& h, std::string& error) {
    // Segments after SOI: 0xFF, marker, big-endian length (including itself), payload. The frame
    // header (SOF0..SOF15 except DHT, JPG and DAC) holds precision (1), height (2), width (2).
    in.seekg(2);
    for (;;) {
        int c = in.get();
        if (c == EOF)
            break;
        if (c != 0xFF) {
            error = "corrupt JPEG segment";
            return false;
        }
        int marker;
        // A marker may be preceded by any number of 0xFF fill bytes; the first other byte is the
        // marker itself.
        do
            marker = in.get();
        while (marker == 0xFF);
        if (marker == EOF)
            break;
        // These markers stand alone. Reading a length after them would take the following marker
        // for one and lose the place.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no payload
        if (marker == 0xD9 || marker == 0xDA)
            break;  // end of image or start of scan before a frame
        unsigned char lenBytes[2];
        if (!in.read(reinterpret_cast<char*>(lenBytes), 2))
            break;
        uint32_t len = bigEndian(lenBytes, 2);
        // The length counts its own two bytes, so less than 2 is impossible and would make the
        // skip below go backwards.
        if (len < 2) {
            error = "corrupt JPEG segment length";
            return false;
        }
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char f[5];
            // Two length bytes and the five read here make 7, the least that holds both sizes.
            if (len < 7 || !in.read(reinterpret_cast<char*>(f), 5))
                break;
            // Height comes before width: the bytes 08 01 E0 02 80 give a height of 480 and a width
            // of 640.
            h = int(bigEndian(f + 1, 2));
            w = int(bigEndian(f + 3, 2));
            if (w > Texture::kMaxSide || h > Texture::kMaxSide) {
                error = "image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                        std::to_string(Texture::kMaxSide) + " on a side";
                return false;
            }
            return true;
        }
        // The two length bytes are already read, so a segment of length 16 has 14 bytes left to
        // skip.
        in.seekg(std::streamoff(len - 2), std::ios::cur);
    }
    error = "JPEG file without a frame header";
    return false;
}

}  // namespace

// Tells the format by the leading bytes, not by the file's extension. Use width and height only
// when it returns true, as they may have been written before a failure.
bool readImageSize(const std::string& fullPath, int& width, int& height, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = fileOpenError(fullPath);
        return false;
    }
    unsigned char magic[8] = {};
    in.read(reinterpret_cast<char*>(magic), 8);
    std::streamsize got = in.gcount();
    // A file shorter than eight bytes leaves the stream failed, and seekg would then do nothing;
    // the count of bytes read is taken before this.
    in.clear();
    in.seekg(0);
    bool ok;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 8 && std::equal(kPng, kPng + 8, magic)) {
        in.seekg(8);
        ok = pngSize(in, width, height, error);
    } else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        ok = jpegSize(in, width, height, error);
    } else {
        error = "not a PNG or JPEG image";
        return false;
    }
    // Catches a zero side from either format, since the two header readers check only the upper
    // limit.
    if (ok && (width <= 0 || height <= 0)) {
        error = "image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return ok;
}

// While a texture of this path is alive it is returned without touching the disk, so a changed
// file is not noticed until the last owner lets go. Failures are not cached, and the next call
// tries again.
std::shared_ptr<Texture> loadTextureFile(const std::string& fullPath, std::string& error) {
    auto& cache = fileTextures();
    auto it = cache.find(fullPath);
    if (it != cache.end())
        if (auto t = it->second.lock())
            return t;
    int w = 0, h = 0;
    if (!readImageSize(fullPath, w, h, error))
        return nullptr;
    static const char kPng[] = "\x89PNG";
    {
        std::ifstream in(fullPath, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        // Only PNG files have their body checked; for JPEG the header is all that is read.
        if (std::equal(magic, magic + 4, kPng) && !pngChunksSound(fullPath, error))
            return nullptr;
    }
    auto t = std::make_shared<Texture>();
    // Only the size and the file are filled in. The pixel array stays empty.
    t->m_width = w;
    t->m_height = h;
    t->m_filePath = fullPath;
    // Also replaces an entry whose texture has died.
    cache[fullPath] = t;
    return t;
}

bool Texture::setPixels(std::vector<uint8_t> rgba) {
    // Exactly four bytes per pixel are required, 16 for a 2 x 2 texture; anything else leaves the
    // old pixels and version alone. The sides are widened before multiplying so the product is not
    // taken in int.
    if (rgba.size() != size_t(m_width) * size_t(m_height) * 4)
        return false;
    m_pixels = std::move(rgba);
    // Grows with each accepted change, so a reader that remembers the number can tell its copy is
    // old.
    ++m_version;
    return true;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    auto t = std::make_shared<Texture>();
    // The size must be set before setPixels, which checks the data against it.
    t->m_width = width;
    t->m_height = height;
    // An empty array is allowed and gives a texture with a size but no pixels yet; a wrong length
    // gives null.
    if (!rgba.empty() && !t->setPixels(std::move(rgba)))
        return nullptr;
    static uint64_t next = 1;
    t->m_path = "memory:texture/" + std::to_string(next++);
    auto& table = memoryTextures();
    // Sweeps out dead entries before adding one, as this table has no other cleanup.
    std::erase_if(table, [](const auto& kv) { return kv.second.expired(); });
    table[t->m_path] = t;
    return t;
}

std::shared_ptr<Texture> Texture::loadAsset(const std::string& fullPath, std::string& error) {
    return loadTextureFile(fullPath, error);
}

// The prefix picks the source: "memory:" the table of textures made by code, "rt:" the resolver if
// one is set, and anything else the resources. An unknown or dead memory path gives null.
std::shared_ptr<Texture> Texture::byPath(const std::string& path) {
    if (path.rfind("memory:", 0) == 0) {
        auto it = memoryTextures().find(path);
        return it == memoryTextures().end() ? nullptr : it->second.lock();
    }
    if (path.rfind("rt:", 0) == 0)
        return namedTextureResolver ? namedTextureResolver(path) : nullptr;
    std::shared_ptr<Texture> t = Resources::Load<Texture>(path);
    // A file texture may be shared, so it keeps the first path it was found by.
    if (t && t->m_path.empty())
        t->m_path = path;
    return t;
}

void FieldCodec<std::shared_ptr<Texture>>::read(const Json& j, std::shared_ptr<Texture>& out,
                                                LoadContext& ctx) {
    // Cleared first, so null in the data removes a texture set before.
    out = nullptr;
    if (j.is_null())
        return;
    if (!j.is_string())
        ctx.fail("a texture is its file path under assets/ (a string) or null");
    const std::string path = j.get<std::string>();
    out = Texture::byPath(path);
    if (!out)
        ctx.fail("texture \"" + path + "\" could not be loaded (looked for " + Resources::fullPath(path) +
                 ")");
}

Json FieldCodec<std::shared_ptr<Texture>>::write(const std::shared_ptr<Texture>& t, SaveContext&) {
    if (!t)
        return nullptr;
    // A texture that was not looked up through byPath may have no path, and is then saved by its
    // file's full path.
    return t->path().empty() ? t->filePath() : t->path();
}

}  // namespace oto
