/*
 * Reads picture sizes from file headers, decodes PNG and JPEG into top-down RGBA bytes and encodes
 * them back. Decoding runs from the header check through the limits to SDL_image, and then copies
 * the converted surface into a Picture that replaces the caller's as the very last step. Encoding
 * goes the other way: a surface that borrows the picture's pixels is written through an SDL stream
 * that grows a byte vector. Failures leave a decode target unchanged and give encoders an empty
 * result. The codec setup is the one piece of state shared between calls.
 */
#include "platform/device/picture.h"
#include "platform/core/json_text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/log.h"

namespace oto {

namespace {

// SDL_image loads its codecs on first use; doing that once, up front, keeps two threads from racing
// through the loader when the main thread reads a cached picture while a download decodes one.
void initCodecs() {
    // Threads that arrive during the first call wait in call_once until the codecs are loaded, so
    // none goes on with a half-finished setup.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); });
}

// An SDL stream that appends to a byte vector, for the encoders.
struct VectorStream {
    Bytes* out;
    size_t pos;
};

Sint64 vsSize(SDL_RWops* rw) {
    return Sint64(static_cast<VectorStream*>(rw->hidden.unknown.data1)->out->size());
}

// Moves only the position and may go past the end; the vector does not grow until vsWrite puts
// something there.
Sint64 vsSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s->pos) : Sint64(s->out->size());
    Sint64 to = base + offset;
    if (to < 0)
        return SDL_SetError("seek before the start of the stream");
    s->pos = size_t(to);
    return to;
}

// This stream is for output: zero objects read tells the caller there is nothing to get.
size_t vsRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Writes at pos, overwriting what is there and growing the vector just for the part past its end.
// With 10 bytes and pos 8, writing 4 bytes replaces two and leaves 12. If a seek went past the
// end, resize fills the gap with zeros.
size_t vsWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    size_t n = size * num;
    if (s->pos + n > s->out->size())
        s->out->resize(s->pos + n);
    std::memcpy(s->out->data() + s->pos, ptr, n);
    s->pos += n;
    return num;
}

// Frees the SDL_RWops alone; the VectorStream and its byte vector belong to the encoder that
// opened the stream.
int vsClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The stream keeps the address of s, so s and the vector it points to must outlive the returned
// SDL_RWops.
SDL_RWops* openVectorStream(VectorStream& s) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->size = vsSize;
    rw->seek = vsSeek;
    rw->read = vsRead;
    rw->write = vsWrite;
    rw->close = vsClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &s;
    return rw;
}

// A surface viewing the picture's pixels (no copy); the caller frees it before the picture changes.
SDL_Surface* viewOf(const Picture& p) {
    // The fields of Picture are public and can be changed separately; this check keeps SDL from
    // reading past the end of rgba when they disagree.
    if (p.empty() || p.rgba.size() != size_t(p.width) * size_t(p.height) * 4) {
        SDL_SetError("the picture is empty or its pixel data does not match its size");
        return nullptr;
    }
    // SDL wants a writable pointer, hence the const_cast. Rows are packed without padding, so the
    // pitch is exactly width * 4.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                              p.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// Takes at most 4 bytes, the most v can hold. The bytes 0x01 0x02 give 0x0102, which is 258.
uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool pngHeaderSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h, std::string& error) {
    // The signature (8), then the IHDR chunk: length (4), "IHDR", width (4), height (4).
    if (n < 24) {
        error = "truncated PNG header";
        return false;
    }
    // Offset 12 is the 8-byte signature plus the 4-byte chunk length; width and height then follow
    // at 16 and 20.
    if (std::memcmp(d + 12, "IHDR", 4) != 0) {
        error = "PNG without an IHDR chunk first";
        return false;
    }
    w = bigEndian(d + 16, 4);
    h = bigEndian(d + 20, 4);
    return true;
}

bool jpegHeaderSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h, std::string& error) {
    // Segments after SOI: 0xFF, marker, big-endian length (including itself), payload. The frame
    // header (SOF0..SOF15 except DHT, JPG and DAC) holds precision (1), height (2), width (2).
    size_t i = 2;
    // Each round handles one segment. For FF D8 FF E0 00 10, i starts at 2, the marker E0 is read
    // at 3, the length 16 at 4, and i += 16 lands on 20, where the next 0xFF must stand. Leaving
    // the loop by break means that no frame header was found.
    while (i < n) {
        if (d[i] != 0xFF) {
            error = "corrupt JPEG segment";
            return false;
        }
        // More than one 0xFF may stand before a marker as fill, so the whole run is skipped.
        while (i < n && d[i] == 0xFF)
            ++i;
        if (i >= n)
            break;
        const uint8_t marker = d[i++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no payload
        if (marker == 0xD9 || marker == 0xDA)
            break;  // end of image or start of scan before a frame
        if (i + 2 > n)
            break;
        const size_t len = bigEndian(d + i, 2);
        // The length counts its own two bytes, so a smaller value is invalid; a length of 0 would
        // also leave i pointing at the same field.
        if (len < 2) {
            error = "corrupt JPEG segment length";
            return false;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Seven bytes are needed from i on: length (2), precision (1), height (2) and width
            // (2). Height comes before width, the reverse of PNG.
            if (len < 7 || i + 7 > n)
                break;
            h = bigEndian(d + i + 3, 2);
            w = bigEndian(d + i + 5, 2);
            return true;
        }
        i += len;
    }
    error = "JPEG without a frame header";
    return false;
}

}  // namespace

// Picks the parser by the leading bytes, not by a file name. width and height are written only on
// success, and every failure sets error.
bool pictureHeaderSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint32_t w = 0, h = 0;
    bool ok = false;
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        ok = pngHeaderSize(data, size, w, h, error);
    } else if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        ok = jpegHeaderSize(data, size, w, h, error);
    } else {
        error = "not a picture the game can read (it reads PNG and JPEG)";
        return false;
    }
    if (!ok)
        return false;
    // PNG sizes are unsigned 32-bit values, so anything above INT32_MAX has to be refused before
    // the casts to int below.
    if (w == 0 || h == 0 || w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) {
        error = "the picture claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

// Negative sizes become 0, which gives an empty picture with no pixel data.
Picture::Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    : width(std::max(0, w)), height(std::max(0, h)) {
    rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
}

// Rows lie one after another, 4 bytes per pixel: in a picture 10 wide, column 3 of row 2 starts at
// byte (2 * 10 + 3) * 4 = 92.
const uint8_t* Picture::pixel(int x, int y) const {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
}

uint8_t* Picture::pixel(int x, int y) {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
}

// Reads the whole file into memory and decodes it with the default limits, so shipped pictures are
// held to the same sizes as ones from outside.
std::shared_ptr<Picture> Picture::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = fileOpenError(fullPath);
        return nullptr;
    }
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = std::make_shared<Picture>();
    if (!ImageConversion::decode(data.data(), data.size(), *picture, error))
        return nullptr;
    return picture;
}

bool ImageConversion::decode(const uint8_t* data, size_t size, Picture& out, std::string& error,
                             const PictureLimits& limits) {
    if (!data || size == 0) {
        error = "no data";
        return false;
    }
    int claimedW = 0, claimedH = 0;
    if (!pictureHeaderSize(data, size, claimedW, claimedH, error))
        return false;
    // Both tests are needed: under the defaults 8192 x 4096 passes the side limit but has twice
    // the allowed pixels, while 8192 x 2048 is exactly at the limit and passes. The product is
    // taken in size_t, not int.
    if (claimedW > limits.maxSide || claimedH > limits.maxSide ||
        size_t(claimedW) * size_t(claimedH) > limits.maxPixels) {
        error = "the picture is " + std::to_string(claimedW) + " x " + std::to_string(claimedH) +
                " pixels, more than the game takes (" + std::to_string(limits.maxSide) + " on a side, " +
                std::to_string(limits.maxPixels) + " pixels in all); it was not decoded";
        return false;
    }
    initCodecs();
    // SDL takes the length as an int, so it is capped at INT32_MAX. The 1 passed to IMG_Load_RW
    // makes that call close the stream, which is why rw is not freed here.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(std::min<size_t>(size, size_t(INT32_MAX))));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = std::string("not a picture the game can read (") + SDL_GetError() + ")";
        return false;
    }
    // The decoder's own idea of the size must be the header's (a second frame header could say more).
    if (loaded->w != claimedW || loaded->h != claimedH) {
        error = "the picture's header and its data disagree on its size";
        SDL_FreeSurface(loaded);
        return false;
    }
    // The decoder may return other layouts, such as a palette or RGB without alpha. RGBA32 means
    // the bytes R, G, B, A in memory order on any CPU, which is what Picture stores.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert the picture to RGBA (") + SDL_GetError() + ")";
        return false;
    }
    Picture p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because the surface's pitch may be larger than width * 4, while Picture
    // has no padding between rows.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + size_t(y) * size_t(p.width) * 4, src + size_t(y) * size_t(rgba->pitch),
                    size_t(p.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(p);
    return true;
}

bool ImageConversion::LoadImage(Picture& picture, const uint8_t* data, size_t size) {
    std::string error;
    if (decode(data, size, picture, error))
        return true;
    Log::warning("cannot load the picture: " + error);
    return false;
}

// Both view and stream only borrow: view points at the picture's pixels and stream at out, so both
// must stay in place until the encoder returns.
Bytes ImageConversion::EncodeToJPG(const Picture& picture, int quality) {
    initCodecs();
    Bytes out;
    SDL_Surface* view = viewOf(picture);
    VectorStream stream{&out, 0};
    SDL_RWops* rw = view ? openVectorStream(stream) : nullptr;
    // A failed viewOf or openVectorStream leaves rw null and skips the encoder; SDL_GetError still
    // has the reason. The 1 makes the encoder close rw, so just the view is freed below.
    if (!rw || IMG_SaveJPG_RW(view, rw, 1, std::clamp(quality, 1, 100)) != 0) {
        Log::error(std::string("cannot encode the picture as JPEG: ") + SDL_GetError());
        // An encoder may fail after writing part of the data; clearing it keeps "empty" as the
        // sign of failure.
        out.clear();
    }
    if (view)
        SDL_FreeSurface(view);
    return out;
}

// Takes the same path as EncodeToJPG, with the same ownership and the same empty result on
// failure, but has no quality setting.
Bytes ImageConversion::EncodeToPNG(const Picture& picture) {
    initCodecs();
    Bytes out;
    SDL_Surface* view = viewOf(picture);
    VectorStream stream{&out, 0};
    SDL_RWops* rw = view ? openVectorStream(stream) : nullptr;
    if (!rw || IMG_SavePNG_RW(view, rw, 1) != 0) {
        Log::error(std::string("cannot encode the picture as PNG: ") + SDL_GetError());
        out.clear();
    }
    if (view)
        SDL_FreeSurface(view);
    return out;
}

}  // namespace oto
