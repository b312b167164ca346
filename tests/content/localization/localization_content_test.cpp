// The shipped tables against the shipped scenes and the code: the two languages hold the same keys,
// every key used exists in both and none is unused, every label with words carries a key, the
// Turkish table is written with Turkish letters, and every text fits its rectangle in both languages
// at 1280×720 and 2400×1080, measured with the glyphs the renderer draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/localization/localization_keys.h"
#include "game/localization/localization_service.h"
#include "game/localization/localization_table.h"
#include "game/localization/ui_localization.h"
#include "game/localization/ui_localization_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/physics/physics_world.h"
#include "platform/render/font_atlas.h"
#include "platform/sdk/ads_overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const std::string kAssets = OTOPARK_ASSETS_DIR;
const char* const kLanguages[] = {"English", "Turkish"};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

LocalizationTable table(const std::string& language) {
    return readLocalizationTable(readFile(kAssets + "/Localization/" + language + ".csv"));
}

// Every scene and prefab file under assets/, relative paths.
std::vector<std::string> contentFiles() {
    std::vector<std::string> out;
    for (const char* dir : {"scenes", "prefabs"})
        for (const auto& e : fs::recursive_directory_iterator(kAssets + "/" + dir))
            if (e.is_regular_file() && e.path().extension() == ".json")
                out.push_back(fs::relative(e.path(), kAssets).string());
    std::sort(out.begin(), out.end());
    return out;
}

// Calls `visit(object, path)` for every object of a scene or prefab file.
template <class F>
void eachObject(const Json& o, const std::string& parent, F&& visit) {
    if (!o.is_object())
        return;
    const std::string path = parent + (parent.empty() ? "" : "/") + o.value("name", std::string("?"));
    visit(o, path);
    if (o.contains("children"))
        for (const Json& c : o["children"])
            eachObject(c, path, visit);
}
template <class F>
void eachObjectOfFile(const std::string& rel, F&& visit) {
    const Json file = Json::parse(readFile(kAssets + "/" + rel), nullptr, false);
    ASSERT_FALSE(file.is_discarded()) << rel;
    if (file.contains("objects"))
        for (const Json& o : file["objects"])
            eachObject(o, "", visit);
    else
        eachObject(file, "", visit);
}

const Json* component(const Json& object, const std::string& type) {
    if (object.contains("components"))
        for (const Json& c : object["components"])
            if (c.value("type", std::string()) == type)
                return &c;
    return nullptr;
}

// Keys named by the content: UILocalization's Key, UILocalizationKeys' Keys (its Key is a pattern).
std::map<std::string, std::string> keysUsedByContent() {
    std::map<std::string, std::string> used;  // key -> first place it is used
    for (const std::string& rel : contentFiles())
        eachObjectOfFile(rel, [&](const Json& o, const std::string& path) {
            if (const Json* c = component(o, "UILocalization"))
                used.emplace(c->value("Key", std::string()), rel + ": " + path);
            if (const Json* c = component(o, "UILocalizationKeys"))
                for (const Json& k : c->value("Keys", Json::array()))
                    used.emplace(k.get<std::string>(), rel + ": " + path);
        });
    return used;
}

TEST(LocalizationTables, BothReadCleanlyAndHoldTheSameKeys) {
    const LocalizationTable english = table("English"), turkish = table("Turkish");
    for (const char* language : kLanguages)
        for (const LocalizationTableIssue& issue : table(language).issues)
            ADD_FAILURE() << "Localization/" << language << ".csv line " << issue.line << ": "
                          << issue.message;
    EXPECT_GT(english.texts.size(), 40u);
    for (const auto& [key, text] : english.texts)
        EXPECT_TRUE(turkish.texts.count(key)) << key << " (\"" << text << "\") has no Turkish text";
    for (const auto& [key, text] : turkish.texts)
        EXPECT_TRUE(english.texts.count(key)) << key << " (\"" << text << "\") has no English text";
}

TEST(LocalizationTables, EveryKeyUsedIsInBothTablesAndNoKeyGoesUnused) {
    std::map<std::string, std::string> used = keysUsedByContent();
    for (const char* key : LocalizationKeys::kUsedByCode)
        used.emplace(key, "the code (game/localization/localization_keys.h)");
    for (const char* key : ads::AdsOverlay::kTextKeys)
        used.emplace(key, "the test ads (platform/sdk/ads_overlay.h)");
    EXPECT_GT(used.size(), 40u);
    for (const char* language : kLanguages) {
        const LocalizationTable t = table(language);
        for (const auto& [key, where] : used)
            EXPECT_TRUE(t.texts.count(key))
                << "\"" << key << "\" used by " << where << " is not in " << language;
        for (const auto& [key, text] : t.texts)
            EXPECT_TRUE(used.count(key))
                << language << " key \"" << key << "\" is used by no scene and no code";
    }
}

// Words are runs of two or more (Latin) letters; a number the code fills in, "R" on the gear lever
// or a glyph on a round button is not one.
bool hasWords(const std::string& s) {
    int run = 0;
    for (size_t i = 0; i < s.size();) {
        const uint32_t cp = decodeUtf8(s, i);
        const bool letter =
            (cp < 0x80 && std::isalpha(int(cp))) || (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7);
        run = letter ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

TEST(LocalizationTables, EveryLabelWithWordsCarriesAKey) {
    int labels = 0, keyed = 0;
    for (const std::string& rel : contentFiles())
        eachObjectOfFile(rel, [&](const Json& o, const std::string& path) {
            // 3D text meshes are the licence plates, which show the player's own text.
            const Json* text = component(o, "Text");
            if (!text)
                return;
            ++labels;
            if (component(o, "UILocalization") || component(o, "UILocalizationKeys")) {
                ++keyed;
                EXPECT_FALSE(text->contains("text"))
                    << rel << ": " << path << " has a key and a written text too";
                return;
            }
            EXPECT_FALSE(hasWords(text->value("text", std::string())))
                << rel << ": " << path << " shows \"" << text->value("text", std::string())
                << "\" without a key: give it a UILocalization and the key in both tables";
        });
    EXPECT_GT(keyed, 40);
    EXPECT_GT(labels, keyed);
}

TEST(LocalizationTables, TurkishIsWrittenWithTurkishLetters) {
    const LocalizationTable turkish = table("Turkish");
    std::string all;
    for (const auto& [key, text] : turkish.texts)
        all += text;
    for (const char* letter : {"ı", "İ", "ş", "ğ", "ç", "ö", "ü", "Ç"})
        EXPECT_NE(all.find(letter), std::string::npos) << letter;
    // A table that lost its letters to a wrong encoding or to plain-ASCII spelling shows these.
    for (const char* ascii : {"Cikis", "Duraklatildi", "Suresi", "Yukleniyor", "Turkce"})
        EXPECT_EQ(all.find(ascii), std::string::npos) << ascii;
}

// ---- fit

// A label laid out as the renderer does: how it leaves its rectangle (empty when it fits) and the
// screen box of its ink.
struct Measured {
    std::string overflow;
    bool drawn = false;
    Rect ink;  // screen pixels
};

Measured measure(const Text& label) {
    Measured out;
    const RectTransform* rt = label.rectTransform();
    if (!rt || label.text.empty())
        return out;
    const Rect r = rt->rect();
    const Matrix4x4 m = rt->localToScreenMatrix();
    const float ppuX = glm::length(Vector3(m[0])), ppuY = glm::length(Vector3(m[1]));
    if (ppuX <= 0 || ppuY <= 0)
        return out;
    const int pixelSize = std::clamp(int(std::lround(float(label.fontSize) * ppuY)), 4, 512);
    const int style =
        label.fontStyle == Text::FontStyle::Bold || label.fontStyle == Text::FontStyle::BoldItalic ? 1 : 0;
    std::string error;
    FontAtlas* atlas = FontAtlas::get(Font::kDefaultFile, pixelSize, style, error);
    if (!atlas) {
        out.overflow = "no font: " + error;
        return out;
    }
    TextLayoutOptions o;
    const int col = int(label.alignment) % 3, row = int(label.alignment) / 3;
    o.align = col;
    o.lineSpacing = label.lineSpacing;
    const float boxW = r.width * ppuX, boxH = r.height * ppuY;
    if (label.horizontalOverflow == Text::HorizontalWrap::Wrap)
        o.wrapWidth = std::max(boxW, 1.0f);
    const TextLayout layout = layoutText(*atlas, label.text, o);
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const GlyphQuad& q : layout.quads) {
        left = std::min(left, q.min.x);
        right = std::max(right, q.max.x);
        bottom = std::min(bottom, q.min.y);
        top = std::max(top, q.max.y);
    }
    const float tolerance = 2;  // pixels
    const float blockW = layout.size.x;
    const float step = float(atlas->lineSkip()) * label.lineSpacing;
    const float lineHeight = float(atlas->ascent() - atlas->descent());
    const int fit = std::max(1, int(std::floor((boxH - lineHeight) / step + 1e-3f)) + 1);
    if (layout.missingGlyphs)
        out.overflow = "a letter is missing from the font";
    else if (label.horizontalOverflow == Text::HorizontalWrap::Overflow && blockW > boxW + tolerance)
        // The block is laid out at its own width and placed by the alignment inside the box.
        out.overflow =
            "is " + std::to_string(int(blockW)) + " px wide in a " + std::to_string(int(boxW)) + " px box";
    else if (label.horizontalOverflow == Text::HorizontalWrap::Wrap &&
             (right > blockW + tolerance || left < -tolerance))
        out.overflow = "has a word wider than its " + std::to_string(int(boxW)) + " px box";
    else if (label.verticalOverflow == Text::VerticalWrap::Truncate && layout.lines > fit)
        out.overflow =
            "needs " + std::to_string(layout.lines) + " lines, the box holds " + std::to_string(fit);
    if (layout.quads.empty())
        return out;
    // Where the renderer puts the block in the rectangle (element units), then the ink on screen.
    const float w = layout.size.x / ppuX, h = layout.size.y / ppuY;
    const float bx = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    const float by = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + h) * 0.5f : r.y + h;
    float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
    for (float px : {left, right})
        for (float py : {bottom, top}) {
            const Vector4 p = m * Vector4(bx + px / ppuX, by + py / ppuY, 0, 1);
            sx0 = std::min(sx0, p.x), sx1 = std::max(sx1, p.x);
            sy0 = std::min(sy0, p.y), sy1 = std::max(sy1, p.y);
        }
    out.drawn = true;
    out.ink = Rect::MinMaxRect(sx0, sy0, sx1, sy1);
    return out;
}

// Whether two objects show together: each is switched on (activeSelf) all the way up to the closest
// object they share. A panel's texts show together; two alternatives on one panel (the failure
// reasons, one switched on at a time) do not.
bool showTogether(const GameObject* a, const GameObject* b) {
    std::vector<const GameObject*> upA;
    for (const Transform* t = a->transform(); t; t = t->parent())
        upA.push_back(t->gameObject());
    const GameObject* common = nullptr;
    for (const Transform* t = b->transform(); t && !common; t = t->parent())
        if (std::find(upA.begin(), upA.end(), t->gameObject()) != upA.end())
            common = t->gameObject();
    if (!common)
        return false;
    for (const GameObject* o : {a, b})
        for (const Transform* t = o->transform(); t && t->gameObject() != common; t = t->parent())
            if (!t->gameObject()->activeSelf())
                return false;
    return true;
}

bool overlap(const Rect& a, const Rect& b) {
    const float slack = 1;  // pixels: the glyph boxes of neighbours may touch
    return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() && a.yMin() + slack < b.yMax() &&
           b.yMin() + slack < a.yMax();
}

std::vector<std::string> shippedSceneFiles() {
    std::vector<std::string> out;
    std::set<std::string> seen;
    const Json build = Json::parse(readFile(kAssets + "/build.json"));
    for (const Json& e : build["scenes"])
        if (seen.insert(e["path"].get<std::string>()).second)
            out.push_back(e["path"].get<std::string>());
    return out;
}

// One scene in one language at one screen size: every keyed text, panels not shown yet included
// (they take their text when they first show, so they are measured as they will be), fits its box,
// and runs into no text it shows with.
void checkScene(const std::string& scene, const std::string& language, int width, int height, int& measured) {
    EngineConfig cfg;
    cfg.assetsDir = kAssets;
    cfg.screenWidth = width;
    cfg.screenHeight = height;
    auto engine = test::makeEngine(std::move(cfg));
    registerAllTypes();
    Application::setSystemLanguageOverride(language);
    engine->prefs().SetInt("language", language == "Turkish" ? 1 : 0);
    ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(readFile(kAssets + "/" + scene)), scene)) << scene;
    engine->frame();
    LocalizationService::Instance()->setLocalization(language);
    engine->frame();
    const std::string where =
        scene + " in " + language + " at " + std::to_string(width) + "x" + std::to_string(height) + ": ";

    std::vector<std::pair<const Text*, Rect>> drawn;
    for (UILocalization* l : FindObjectsOfType<UILocalization>(true)) {
        if (!l->_textObject)
            l->Initialize();
        l->Localize();
        const Text* label = l->gameObject()->GetComponent<Text>();
        const std::string path = l->gameObject()->path();
        ASSERT_NE(label, nullptr) << where << path;
        EXPECT_EQ(label->text.find("[ERROR KEY"), std::string::npos) << where << path;
        EXPECT_EQ(label->text.find("[EMPTY]"), std::string::npos) << where << path;
        const Measured fit = measure(*label);
        EXPECT_TRUE(fit.overflow.empty()) << where << path << " \"" << label->text << "\" " << fit.overflow;
        if (fit.drawn)
            drawn.emplace_back(label, fit.ink);
        ++measured;
    }
    // The texts the code fills in (money, level numbers) count as neighbours too.
    for (const Text* other : FindObjectsOfType<Text>(true)) {
        if (other->GetComponent<UILocalization>())
            continue;
        const Measured fit = measure(*other);
        if (fit.drawn)
            drawn.emplace_back(other, fit.ink);
    }
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t k = i + 1; k < drawn.size(); ++k) {
            const GameObject* a = drawn[i].first->gameObject();
            const GameObject* b = drawn[k].first->gameObject();
            if (!a->GetComponent<UILocalization>() && !b->GetComponent<UILocalization>())
                continue;
            EXPECT_FALSE(showTogether(a, b) && overlap(drawn[i].second, drawn[k].second))
                << where << a->path() << " \"" << drawn[i].first->text << "\" runs into " << b->path()
                << " \"" << drawn[k].first->text << "\"";
        }
}

TEST(LocalizationFit, EveryTextFitsItsBoxAndClearsTheOthersInBothLanguagesAtPhoneShapes) {
    struct Screen {
        int w, h;
    };
    int measured = 0;
    for (const Screen s : {Screen{1280, 720}, Screen{2400, 1080}})
        for (const char* language : kLanguages)
            for (const std::string& scene : shippedSceneFiles())
                checkScene(scene, language, s.w, s.h, measured);
    EXPECT_GT(measured, 200);
}

}  // namespace
}  // namespace oto
