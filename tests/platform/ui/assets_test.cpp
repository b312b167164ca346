// Pictures and fonts by path: sizes read from PNG and JPEG headers, broken and missing files, and
// sprites, textures and fonts named in scene files.
#include <filesystem>
#include <fstream>

#include "platform/core/resources.h"
#include "ui_test_support.h"

namespace oto::test {
namespace {

// Writes small picture files byte by byte into a temporary folder and checks what the size reader,
// the resource loader and the scene loader make of them. The png and jpeg helpers build the bytes,
// write puts them on disk, and the returned path goes to readImageSize, to Resources::Load or into
// a scene's JSON. Good files must give the right size and shared texture and sprite objects, while
// bad ones must fail with a message that names the cause. The folder lasts for one test, between
// SetUp and TearDown.
class AssetsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("oto_ui_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Tests in one process use the same folder name, so it is emptied after each to keep one
        // test's files from reaching the next.
        std::filesystem::remove_all(dir);
        UiTest::TearDown();
    }
    // Binary mode keeps newline bytes inside a picture from being translated. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before its path
    // is returned.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // A PNG file as the game checks it: its chunks whole and with their checksums (the picture data
    // itself is not decoded when a texture loads, so a few stand-in bytes do).
    static std::string png(uint32_t w, uint32_t h) {
        // Four bytes with the highest first, as PNG stores its numbers: 512 becomes 00 00 02 00.
        auto be = [](uint32_t v) {
            std::string s;
            for (int shift = 24; shift >= 0; shift -= 8)
                s += char((v >> shift) & 0xFF);
            return s;
        };
        // The CRC-32 that PNG uses, worked out bit by bit from the low end; it starts with all
        // bits set and is inverted at the end.
        auto crc = [](const std::string& bytes) {
            uint32_t c = 0xFFFFFFFFu;
            for (unsigned char b : bytes) {
                c ^= b;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            return ~c;
        };
        // The length counts the body alone, but the checksum covers the type as well. An empty
        // body still makes a chunk of 12 bytes.
        auto chunk = [&](const std::string& type, const std::string& body) {
            return be(uint32_t(body.size())) + type + body + be(crc(type + body));
        };
        // The lengths are spelled out because some of these strings contain zero bytes, at which a
        // plain C string would end. The file comes to 68 bytes: 8 of signature, 25 of IHDR, 23 of
        // IDAT and 12 of IEND.
        return std::string("\x89PNG\r\n\x1a\n", 8) +
               chunk("IHDR", be(w) + be(h) + std::string("\x08\x06\0\0\0", 5)) +
               chunk("IDAT", std::string("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11)) +
               chunk("IEND", "");
    }
    static std::string jpeg(int w, int h) {
        std::string s("\xFF\xD8", 2);
        // The segment's length field, 0x0010, counts itself but not the two marker bytes, hence 18
        // bytes in all. A reader has to step over it by that length to reach the frame header.
        s += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);  // APP0, skipped
        s += std::string("\xFF\xC0\x00\x11\x08", 5);
        // Height comes before width, the reverse of the parameters, each in two bytes with the
        // high one first: 768 becomes 03 00 and 1024 becomes 04 00.
        s += char(h >> 8);
        s += char(h & 0xFF);
        s += char(w >> 8);
        s += char(w & 0xFF);
        s += std::string(12, '\0');
        return s;
    }
    std::filesystem::path dir;
};

TEST_F(AssetsTest, ImageSizesComeFromTheFileHeaders) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int w, h;
        // A phrase the message must contain; left empty for files that are read successfully.
        const char* error;
    };
    // The content decides, not the extension. The short file stops after 20 bytes, which is just
    // behind the width and before the height; the frameless one goes from its start marker
    // straight to its end marker.
    const Case cases[] = {
        {"wheel.png", png(512, 256), true, 512, 256, ""},
        {"cover.jpg", jpeg(1024, 768), true, 1024, 768, ""},
        {"huge.png", png(100000, 10), false, 0, 0, "at most 16384"},
        {"empty.png", png(0, 10), false, 0, 0, "no pixels"},
        {"short.png", png(10, 10).substr(0, 20), false, 0, 0, "truncated"},
        {"frameless.jpg", std::string("\xFF\xD8\xFF\xD9", 4), false, 0, 0, "frame header"},
        {"text.png", "hello, not a picture", false, 0, 0, "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        std::string error;
        EXPECT_EQ(readImageSize(write(c.name, c.bytes), w, h, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    int w, h;
    std::string error;
    // A missing file has a message of its own, so a wrong path can be told from a bad picture.
    EXPECT_FALSE(readImageSize((dir / "missing.png").string(), w, h, error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}

// The comparisons are between pointers: the sprite must hold the very texture loaded before it,
// not an equal copy, and its default rectangle covers the whole 64 by 32 picture.
TEST_F(AssetsTest, SpritesAndTexturesOfOneFileShareTheTexture) {
    const std::string file = write("star.png", png(64, 32));
    std::shared_ptr<Texture> t = Resources::Load<Texture>(file);
    std::shared_ptr<Sprite> s = Resources::Load<Sprite>(file);
    ASSERT_TRUE(t && s);
    EXPECT_EQ(s->texture, t);
    EXPECT_EQ(s->rect, Rect(0, 0, 64, 32));
    EXPECT_EQ(Resources::Load<Sprite>(file), s) << "cached by path";

    // Made in code: named "memory:…" so clones and dumps can still refer to them.
    std::shared_ptr<Texture> pic = Texture::Create(2, 2, std::vector<uint8_t>(16, 255));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->path().rfind("memory:", 0), 0u);
    EXPECT_EQ(Texture::byPath(pic->path()), pic);
    EXPECT_FALSE(pic->setPixels(std::vector<uint8_t>(3)));
    // Read after the refused write, so the rise that follows belongs to the accepted one. Code
    // that keeps a copy of the pixels can compare versions to see that they changed.
    const uint64_t v = pic->version();
    EXPECT_TRUE(pic->setPixels(std::vector<uint8_t>(16, 0)));
    EXPECT_GT(pic->version(), v);
    EXPECT_EQ(Texture::Create(0, 5), nullptr);
    EXPECT_EQ(Texture::Create(2, 2, std::vector<uint8_t>(5)), nullptr);
    std::shared_ptr<Sprite> cut = Sprite::Create(pic, {0, 0, 1, 2});
    ASSERT_TRUE(cut);
    EXPECT_EQ(Sprite::byPath(cut->path()), cut);
}

TEST_F(AssetsTest, SceneFilesNameSpritesFontsAndTextures) {
    write("icon.png", png(128, 128));
    write("mirror.png", png(320, 120));
    // Label names the font file only where it can be opened. Otherwise its font stays null and
    // fontOrDefault has to supply the default, so the path check further down is the same in both
    // cases.
    std::ifstream font(Font::kDefaultFile, std::ios::binary);
    const bool haveFont = bool(font);
    Json scene = Json::parse(R"({"objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
       "children": [
         {"name": "Icon", "transform": {"type": "RectTransform"},
          "components": [{"type": "Image", "sprite": "ICON", "imageType": "Filled", "fillMethod": "Radial90", "fillAmount": 0.25}]},
         {"name": "Mirror", "transform": {"type": "RectTransform"},
          "components": [{"type": "RawImage", "texture": "MIRROR", "uvRect": {"x": 1, "y": 0, "width": -1, "height": 1}}]},
         {"name": "Label", "transform": {"type": "RectTransform"},
          "components": [{"type": "Text", "text": "Garaj", "font": null, "fontSize": 40, "alignment": "MiddleCenter"}]}
       ]}
    ]})");
    // The temporary folder is known only at run time, so its paths go in after parsing. The
    // indexes follow the order of the children: 0 is Icon, 1 is Mirror, 2 is Label.
    scene["objects"][0]["children"][0]["components"][0]["sprite"] = (dir / "icon.png").string();
    scene["objects"][0]["children"][1]["components"][0]["texture"] = (dir / "mirror.png").string();
    if (haveFont)
        scene["objects"][0]["children"][2]["components"][0]["font"] = Font::kDefaultFile;
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "assets.json"));
    Image* icon = engine.find("Canvas/Icon")->GetComponent<Image>();
    ASSERT_TRUE(icon && icon->sprite);
    EXPECT_EQ(icon->sprite->texture->width(), 128);
    EXPECT_EQ(icon->fillAmount(), 0.25f);
    RawImage* mirror = engine.find("Canvas/Mirror")->GetComponent<RawImage>();
    ASSERT_TRUE(mirror && mirror->texture);
    EXPECT_EQ(mirror->texture->height(), 120);
    // A negative width is kept as written and not normalised: u runs from 1 down to 0, which flips
    // the picture left to right.
    EXPECT_EQ(mirror->uvRect, Rect(1, 0, -1, 1));
    Text* label = engine.find("Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontOrDefault().filePath(), Font::kDefaultFile);

    // A clone carries the same assets.
    GameObject* copy = Instantiate(engine.find("Canvas/Icon"), engine.find("Canvas")->transform());
    ASSERT_NE(copy, nullptr);
    // The same pointer, so a clone shares the sprite and does not load a second one.
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, icon->sprite);
    // And so does a picture made in code.
    icon->sprite = Sprite::Create(Texture::Create(8, 8), {0, 0, 8, 8});
    GameObject* copy2 = Instantiate(icon->gameObject(), engine.find("Canvas")->transform());
    ASSERT_NE(copy2, nullptr);
    EXPECT_EQ(copy2->GetComponent<Image>()->sprite, icon->sprite);
}

TEST_F(AssetsTest, AMissingOrBrokenAssetIsAContentErrorNamingIt) {
    expectErrors();
    write("notes.txt", "not a font");
    // One byte of the picture data changed, and a file that stops inside its data: headless runs find
    // them as a window would.
    std::string damaged = png(8, 8);
    // Counted from the end, 12 bytes of IEND and 4 of checksum come first, so the 18th is the last
    // but one byte of the IDAT body. The chunk keeps its length and its old checksum, which no
    // longer matches.
    damaged[damaged.size() - 18] ^= 0x40;
    write("damaged.png", damaged);
    // Forty bytes hold the signature and the whole IHDR (33) and then 7 bytes of the next chunk,
    // so the size can be read although the picture is incomplete.
    write("cut.png", png(8, 8).substr(0, 40));
    struct Case {
        const char* component;
        const char* field;
        std::string value;
        const char* expect;
    };
    // Three rows name files that do not exist, one a file that exists but is no font, and two
    // pictures whose headers are fine but whose later bytes are not.
    const Case cases[] = {
        {"Image", "sprite", "ui/no_such_sprite.png", "sprite \"ui/no_such_sprite.png\""},
        {"RawImage", "texture", "rt/missing.png", "texture \"rt/missing.png\""},
        {"Text", "font", "fonts/Missing.ttf", "font \"fonts/Missing.ttf\""},
        {"Text", "font", (dir / "notes.txt").string(), "font \""},
        {"Image", "sprite", (dir / "damaged.png").string(), "(IDAT) is damaged"},
        {"RawImage", "texture", (dir / "cut.png").string(), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Without this, a message from an earlier row could satisfy the checks of this one.
        Log::clear();
        Json scene = {
            {"objects",
             Json::array({{{"name", "X"},
                           {"transform", {{"type", "RectTransform"}}},
                           {"components", Json::array({{{"type", c.component}, {c.field, c.value}}})}}})}};
        // One bad asset makes the whole load return false; the log must then give the scene file,
        // the cause and the place in the JSON.
        EXPECT_FALSE(engine.loadSceneFromJson(scene, "broken_ui.json"));
        EXPECT_TRUE(Log::contains("broken_ui.json", LogLevel::Error));
        EXPECT_TRUE(Log::contains(c.expect, LogLevel::Error));
        EXPECT_TRUE(Log::contains(std::string("/") + c.field, LogLevel::Error))
            << "the JSON path of the field";
    }
    Log::clear();
    // A number where a path belongs is a different mistake from a missing file, and its message
    // says what form the value should have.
    Json wrongKind = {
        {"objects",
         Json::array({{{"name", "X"}, {"components", Json::array({{{"type", "Image"}, {"sprite", 5}}})}}})}};
    EXPECT_FALSE(engine.loadSceneFromJson(wrongKind, "kind.json"));
    EXPECT_TRUE(Log::contains("a sprite is its picture's path", LogLevel::Error));
}

}  // namespace
}  // namespace oto::test
