#include "platform/device/picture.h"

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

Sint64 vsSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s->pos) : Sint64(s->out->size());
    Sint64 to = base + offset;
    if (to < 0)
        return SDL_SetError("seek before the start of the stream");
    s->pos = size_t(to);
    return to;
}

size_t vsRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t vsWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    size_t n = size * num;
    if (s->pos + n > s->out->size())
        s->out->resize(s->pos + n);
    std::memcpy(s->out->data() + s->pos, ptr, n);
    s->pos += n;
    return num;
}

int vsClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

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
    if (p.empty() || p.rgba.size() != size_t(p.width) * size_t(p.height) * 4) {
        SDL_SetError("the picture is empty or its pixel data does not match its size");
        return nullptr;
    }
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                              p.width * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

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

const uint8_t* Picture::pixel(int x, int y) const {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
}

uint8_t* Picture::pixel(int x, int y) {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
}

std::shared_ptr<Picture> Picture::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "no such file";
        return nullptr;
    }
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = std::make_shared<Picture>();
    if (!ImageConversion::decode(data.data(), data.size(), *picture, error))
        return nullptr;
    return picture;
}

bool ImageConversion::decode(const uint8_t* data, size_t size, Picture& out, std::string& error) {
    if (!data || size == 0) {
        error = "no data";
        return false;
    }
    initCodecs();
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(std::min<size_t>(size, size_t(INT32_MAX))));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = std::string("not a picture the game can read (") + SDL_GetError() + ")";
        return false;
    }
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

Bytes ImageConversion::EncodeToJPG(const Picture& picture, int quality) {
    initCodecs();
    Bytes out;
    SDL_Surface* view = viewOf(picture);
    VectorStream stream{&out, 0};
    SDL_RWops* rw = view ? openVectorStream(stream) : nullptr;
    if (!rw || IMG_SaveJPG_RW(view, rw, 1, std::clamp(quality, 1, 100)) != 0) {
        Log::error(std::string("cannot encode the picture as JPEG: ") + SDL_GetError());
        out.clear();
    }
    if (view)
        SDL_FreeSurface(view);
    return out;
}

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
