#pragma once
// Pictures in memory and their file formats. A Picture is what a texture is made from: 8-bit RGBA,
// rows from the top of the image down (the order image files store them and the order a person reads
// them; the renderer flips when it uploads, if its texture origin is the bottom).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace oto {

using Bytes = std::vector<uint8_t>;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes: R, G, B, A per pixel, top row first

    Picture() = default;
    // A picture of the given size filled with one colour (channels 0..255).
    Picture(int w, int h, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0, uint8_t a = 255);
    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel at column x, row y from the top; no bounds check beyond an assert.
    const uint8_t* pixel(int x, int y) const;
    uint8_t* pixel(int x, int y);

    // Lets Resources::Load<Picture>("textures/x.png") read pictures shipped under assets/.
    static std::shared_ptr<Picture> loadAsset(const std::string& fullPath, std::string& error);
};

// How large a picture from outside may be, checked from its header before anything is decoded: a small
// file can claim a huge picture (a 48 KB PNG of 20000 × 20000 would decode to 1.6 GB).
struct PictureLimits {
    int maxSide = 8192;                // pixels on either side
    size_t maxPixels = 4096u * 4096u;  // width × height (4 bytes each once decoded: 64 MB)
};

// Width and height from a PNG or JPEG header; false (and `error`) for other data, a truncated
// header or a picture of no pixels.
bool pictureHeaderSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error);

struct ImageConversion {
    // Decodes PNG or JPEG data (within the default PictureLimits) and replaces the picture with it,
    // size included, as loading into an existing texture does. On failure the picture is left as it
    // was, false is returned and a warning names the reason.
    static bool LoadImage(Picture& picture, const uint8_t* data, size_t size);
    static bool LoadImage(Picture& picture, const Bytes& data) {
        return LoadImage(picture, data.data(), data.size());
    }
    // The same without logging: the reason goes to `error`. Safe on any thread. Only PNG and JPEG
    // within `limits` are decoded; the size is checked from the header first.
    static bool decode(const uint8_t* data, size_t size, Picture& out, std::string& error,
                       const PictureLimits& limits = {});

    // JPEG data of the picture; quality 1..100 (clamped). Empty (and an error line) on failure.
    static Bytes EncodeToJPG(const Picture& picture, int quality = 75);
    // PNG data (lossless). Empty (and an error line) on failure.
    static Bytes EncodeToPNG(const Picture& picture);
};

}  // namespace oto
