// Decoding and encoding pictures through the image library.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device_test_support.h"
#include "platform/core/resources.h"
#include "platform/device/files.h"
#include "platform/device/picture.h"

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

std::vector<uint8_t> px(const Picture& p, int x, int y) {
    return {p.pixel(x, y), p.pixel(x, y) + 4};
}

TEST(Picture, DecodesRowsTopFirstAsRgba) {
    Picture p;
    std::string error;
    ASSERT_TRUE(ImageConversion::decode(kHandMadePng.data(), kHandMadePng.size(), p, error)) << error;
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(px(p, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(px(p, 1, 0), (std::vector<uint8_t>{0, 255, 0, 128}));
    EXPECT_EQ(px(p, 0, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(px(p, 1, 1), (std::vector<uint8_t>{255, 255, 255, 0}));
}

TEST(Picture, LoadImageResizesTheTargetAndLeavesItAloneOnFailure) {
    Picture texture(8, 8, 9, 9, 9);  // made small, as the cross-promotion panel does, then loaded
    ASSERT_TRUE(ImageConversion::LoadImage(texture, kHandMadePng));
    EXPECT_EQ(texture.width, 2);
    EXPECT_EQ(texture.rgba.size(), 16u);

    Log::clear();
    Picture before = texture;
    std::vector<uint8_t> truncated(kHandMadePng.begin(), kHandMadePng.begin() + 40);
    const std::vector<std::vector<uint8_t>> broken = {
        {}, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i'}, truncated};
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
            q[0] = y < 8 ? 220 : 20;  // red-ish top half, blue-ish bottom half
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
    bad.rgba.resize(10);
    EXPECT_TRUE(ImageConversion::EncodeToPNG(bad).empty());
    EXPECT_TRUE(Log::contains("cannot encode the picture", LogLevel::Error));
}

TEST(Picture, LoadsAsAnAssetThroughResources) {
    test::TempDir dir;
    Engine engine(test::memoryConfig());
    ASSERT_TRUE(File::WriteAllBytes(dir.file("badge.png"), kHandMadePng));
    std::shared_ptr<Picture> p = Resources::Load<Picture>(dir.file("badge.png"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 2);
    EXPECT_EQ(px(*p, 1, 1), (std::vector<uint8_t>{255, 255, 255, 0}));
    Log::clear();
    EXPECT_FALSE(Resources::Load<Picture>(dir.file("missing.png")));
    EXPECT_TRUE(Log::contains("missing.png", LogLevel::Error));
}

}  // namespace
}  // namespace oto
