#pragma once
// A screenshot read back for pixel checks, through the game's own PNG decoder.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/device/picture.h"

namespace oto::test {

struct Rgb {
    int r, g, b;
};

struct Shot {
    int width = 0, height = 0;  // 0 when the file could not be read
    Picture picture;
    Rgb at(int x, int yFromTop) const {
        const uint8_t* p = picture.pixel(x, yFromTop);
        return {p[0], p[1], p[2]};
    }
    Rgb atFromBottom(int x, int yFromBottom) const { return at(x, height - 1 - yFromBottom); }
};

inline Shot readShot(const std::string& path) {
    Shot shot;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (ImageConversion::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), shot.picture,
                                error)) {
        shot.width = shot.picture.width;
        shot.height = shot.picture.height;
    }
    return shot;
}

}  // namespace oto::test
