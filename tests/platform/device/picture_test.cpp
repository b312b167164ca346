// Decoding and encoding pictures through the image library.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device_test_support.h"
#include "platform/core/resources.h"
#include "platform/device/files.h"
#include "platform/device/picture.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// A 2×2 RGBA PNG put together by hand (signature, IHDR, one zlib-compressed IDAT, IEND): top row red
// (255,0,0,255) then half-clear green (0,255,0,128); bottom row blue (0,0,255,255) then clear white
// (255,255,255,0). Written independently of our encoder, it pins the row order and channel order.
const std::vector<uint8_t> kHandMadePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x08, 0x1b, 0x18, 0x80, 0x34, 0x08, 0x30, 0x00, 0x00, 0x43, 0xd3, 0x08, 0x79, 0xc9, 0x15,
    0x1c, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Copies one pixel's four bytes. Two pointers cannot become byte values, so the braces pick the
// vector's range constructor and not a two-element list.
std::vector<uint8_t> px(const Picture& p, int x, int y) {
    return {p.pixel(x, y), p.pixel(x, y) + 4};
}

TEST(Picture, DecodesRowsTopFirstAsRgba) {
    Picture p;
    std::string error;
    ASSERT_TRUE(ImageConversion::decode(kHandMadePng.data(), kHandMadePng.size(), p, error)) << error;
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2);
    // All four pixels differ, so a flip, a mirror or a swap of channels cannot give the same
    // result.
    EXPECT_EQ(px(p, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(px(p, 1, 0), (std::vector<uint8_t>{0, 255, 0, 128}));
    EXPECT_EQ(px(p, 0, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(px(p, 1, 1), (std::vector<uint8_t>{255, 255, 255, 0}));
}

TEST(Picture, LoadImageResizesTheTargetAndLeavesItAloneOnFailure) {
    Picture texture(8, 8, 9, 9, 9);  // made small, as the cross-promotion panel does, then loaded
    ASSERT_TRUE(ImageConversion::LoadImage(texture, kHandMadePng));
    EXPECT_EQ(texture.width, 2);
    // 2 * 2 pixels of 4 bytes; the 8 x 8 buffer must have been replaced, not just partly
    // overwritten.
    EXPECT_EQ(texture.rgba.size(), 16u);

    Log::clear();
    Picture before = texture;
    // The first 40 bytes hold the signature (8) and the complete IHDR chunk (25) but no pixel
    // data, so the header reads well and the failure comes later.
    std::vector<uint8_t> truncated(kHandMadePng.begin(), kHandMadePng.begin() + 40);
    const std::vector<std::vector<uint8_t>> broken = {
        {}, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i'}, truncated};
    // The same texture goes through every case, so damage done by one would show in the checks
    // that follow.
    for (const auto& data : broken) {
        EXPECT_FALSE(ImageConversion::LoadImage(texture, data));
        EXPECT_EQ(texture.width, before.width);
        EXPECT_EQ(texture.rgba, before.rgba);
    }
    EXPECT_TRUE(Log::contains("cannot load the picture", LogLevel::Warning));
}

TEST(Picture, PngRoundTripIsExact) {
    Picture p(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t* q = p.pixel(x, y);
            // The factors keep every channel within a byte: at x = 4, y = 2 they give 200, 200,
            // 136 and 175. Alpha varies as well, so colours altered by blending or premultiplying
            // would be noticed.
            q[0] = uint8_t(x * 50);
            q[1] = uint8_t(y * 100);
            q[2] = uint8_t(x * y * 17);
            q[3] = uint8_t(255 - x * 20);
        }
    Bytes png = ImageConversion::EncodeToPNG(p);
    ASSERT_FALSE(png.empty());
    Picture back;
    ASSERT_TRUE(ImageConversion::LoadImage(back, png));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, p.rgba);
}

TEST(Picture, JpegKeepsSizeAndColourAndQualityTradesSize) {
    Picture p(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* q = p.pixel(x, y);
            // The halves swap red and blue, so the samples below catch both upside-down rows and
            // swapped channels.
            q[0] = y < 8 ? 220 : 20;  // red-ish top half, blue-ish bottom half
            // Green jumps between 0 and 63 from pixel to pixel. This gives the encoder fine detail
            // to discard, without which quality 95 and 10 might differ little in size.
            q[1] = uint8_t((x * 37 + y * 91) % 64);
            q[2] = y < 8 ? 20 : 220;
            q[3] = 255;
        }
    Bytes high = ImageConversion::EncodeToJPG(p, 95);
    Bytes low = ImageConversion::EncodeToJPG(p, 10);
    ASSERT_FALSE(high.empty());
    ASSERT_GE(high.size(), 2u);
    EXPECT_EQ(high[0], 0xFF);  // a JPEG's start-of-image marker
    EXPECT_EQ(high[1], 0xD8);
    EXPECT_LT(low.size(), high.size());
    Picture back;
    ASSERT_TRUE(ImageConversion::LoadImage(back, high));
    ASSERT_EQ(back.width, 32);
    ASSERT_EQ(back.height, 16);
    // Rows 2 and 13 lie well away from the colour change at row 8, where JPEG smears the edge; the
    // margin of 20 covers the remaining loss.
    EXPECT_NEAR(back.pixel(4, 2)[0], 220, 20);
    EXPECT_NEAR(back.pixel(4, 2)[2], 20, 20);
    EXPECT_NEAR(back.pixel(4, 13)[0], 20, 20);
    EXPECT_NEAR(back.pixel(4, 13)[2], 220, 20);
    EXPECT_EQ(back.pixel(4, 13)[3], 255);
}

TEST(Picture, EncodingAnEmptyOrInconsistentPictureFailsCleanly) {
    Log::clear();
    EXPECT_TRUE(ImageConversion::EncodeToJPG(Picture()).empty());
    Picture bad(4, 4);
    // A 4 x 4 picture needs 64 bytes. With 10, an encoder that trusted width and height would read
    // past the end.
    bad.rgba.resize(10);
    EXPECT_TRUE(ImageConversion::EncodeToPNG(bad).empty());
    EXPECT_TRUE(Log::contains("cannot encode the picture", LogLevel::Error));
}

TEST(Picture, LoadsAsAnAssetThroughResources) {
    // Declared first and so destroyed last: the folder outlives the engine and its systems.
    test::TempDir dir;
    Engine engine(test::memoryConfig());
    test::InstalledSystems systems{engine};
    ASSERT_TRUE(File::WriteAllBytes(dir.file("badge.png"), kHandMadePng));
    std::shared_ptr<Picture> p = Resources::Load<Picture>(dir.file("badge.png"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 2);
    EXPECT_EQ(px(*p, 1, 1), (std::vector<uint8_t>{255, 255, 255, 0}));
    Log::clear();
    // A missing file gives a null pointer and an error that names the file.
    EXPECT_FALSE(Resources::Load<Picture>(dir.file("missing.png")));
    EXPECT_TRUE(Log::contains("missing.png", LogLevel::Error));
}

// A small file may claim a huge picture: the size is read from the header and refused before any
// pixel is decoded (a 20000 x 20000 PNG would take 1.6 GB and seconds).
TEST(Picture, HugeClaimedSizesAreRefusedBeforeDecoding) {
    const Bytes png = ImageConversion::EncodeToPNG(Picture(2, 2, 10, 20, 30));
    const Bytes jpg = ImageConversion::EncodeToJPG(Picture(16, 16, 10, 20, 30));
    // The size fields patched below occupy bytes 16 to 23.
    ASSERT_GT(png.size(), 24u);
    ASSERT_FALSE(jpg.empty());
    // Rewrites the size in a PNG header: 8 bytes of signature, 4 of length and 4 of type put the
    // width at 16 and the height at 20, high byte first. 20000 becomes 00 00 4E 20. The chunk's
    // checksum is left as it was, and the cases still expect the message about the size.
    auto withPngSize = [&](uint32_t w, uint32_t h) {
        Bytes b = png;
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = uint8_t(w >> (24 - 8 * i));
            b[20 + i] = uint8_t(h >> (24 - 8 * i));
        }
        return b;
    };
    auto withJpegSize = [&](uint16_t w, uint16_t h) {
        Bytes b = jpg;
        // Looks for the baseline (C0) or progressive (C2) frame header. After the marker come two
        // bytes of length and one of precision, so the height is at +5 and the width at +7, the
        // reverse of PNG's order. 60000 is stored as EA 60.
        for (size_t i = 2; i + 9 < b.size(); ++i)
            if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
                b[i + 5] = uint8_t(h >> 8);
                b[i + 6] = uint8_t(h);
                b[i + 7] = uint8_t(w >> 8);
                b[i + 8] = uint8_t(w);
                break;
            }
        return b;
    };
    struct Case {
        const char* name;
        Bytes data;
        const char* error;
    };
    // 8193 x 1 has few pixels but too long a side, while 5000 x 5000 makes 25 million pixels, so
    // each limit is tested without the other. The cut at 20 bytes keeps the width and loses the
    // height.
    const Case cases[] = {
        {"a PNG of 20000 x 20000", withPngSize(20000, 20000), "20000 x 20000 pixels, more than"},
        {"a PNG of 8193 x 1", withPngSize(8193, 1), "more than"},
        {"a PNG of 5000 x 5000 (within each side, too many pixels)", withPngSize(5000, 5000), "more than"},
        {"a PNG of 0 x 10", withPngSize(0, 10), "claims 0 x 10"},
        {"a JPEG of 60000 x 60000", withJpegSize(60000, 60000), "60000 x 60000 pixels, more than"},
        {"a BMP", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "it reads PNG and JPEG"},
        {"a PNG cut inside its header", Bytes(png.begin(), png.begin() + 20), "truncated PNG header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case claims 3 x 3, so a width still at 3 shows that the picture was not touched.
        Picture p(3, 3);
        std::string error;
        EXPECT_FALSE(ImageConversion::decode(c.data.data(), c.data.size(), p, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(p.width, 3) << "the picture is left as it was";
    }
    Picture p;
    std::string error;
    // The unpatched files do decode, so the refusals above come from the claimed sizes and not
    // from the pictures themselves.
    EXPECT_TRUE(ImageConversion::decode(png.data(), png.size(), p, error)) << error;
    EXPECT_TRUE(ImageConversion::decode(jpg.data(), jpg.size(), p, error)) << error;
    PictureLimits small;
    // The JPEG is 16 pixels wide and has just passed under the default limits; with a side limit
    // of 8 the same bytes are refused.
    small.maxSide = 8;
    EXPECT_FALSE(ImageConversion::decode(jpg.data(), jpg.size(), p, error, small))
        << "limits are the caller's";
}

}  // namespace
}  // namespace oto
