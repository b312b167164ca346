// The text service and the localised text components: start language, switching, lookups, the
// refresh of every live text, line breaks, composed texts and the service's end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/localization/localization_service.h"
#include "game/localization/localization_types.h"
#include "game/localization/ui_localization.h"
#include "game/localization/ui_localization_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/device/device.h"
#include "platform/render/render.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Runs the text service and its label components in an engine built on a folder of fixture tables,
// and checks what ends up on the labels, in the prefs and in the log. A test first prepares the
// engine, the device language and, if it needs one, a stored language; only then does it ask for
// the service, whose start language follows from those. A label joins the service's notification
// when it first becomes active, and setLocalization() then rewrites the text of the labels that
// have joined. Frames are run where a label's start or a pending destroy has to take effect.
class Localization : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is reached through static calls and not through the engine, so it is emptied
        // here; a test that searches it could otherwise match a line written by an earlier test.
        Log::clear();
        makeEngine();
    }
    void TearDown() override { engine.reset(); }
    // Can be called again within a test to play a new start of the game. Pointers to labels or to
    // the service must not be kept across the call, since they belong to the engine it replaces.
    void makeEngine(const std::string& deviceLanguage = "English") {
        // The old engine goes before the new one is built. The assignment below would otherwise
        // create the new one first and have two alive at once.
        engine.reset();
        EngineConfig cfg;
        cfg.assetsDir = LOCALIZATION_FIXTURES_DIR;
        engine = test::makeEngine(std::move(cfg));
        registerLocalizationTypes();
        registerRenderTypes();
        // Set before service() is first called, because the start language is taken from the
        // device when nothing is stored.
        Application::setSystemLanguageOverride(deviceLanguage);
    }
    // Gives null once the service's object has been destroyed, until a new engine is made.
    LocalizationService* service() { return LocalizationService::Instance(); }

    // A UI label with its localisation, on a new object.
    template <class L = UILocalization>
    L* label(const std::string& key, bool active = true) {
        GameObject* go = GameObject::Create("Label " + key);
        // Kept inactive while it is put together, so the component first wakes with its Text and
        // its Key in place. Activating it earlier would let it look up an empty key.
        go->SetActive(false);
        go->AddComponent<RectTransform>();
        go->AddComponent<Text>();
        L* l = go->AddComponent<L>();
        l->Key = key;
        go->SetActive(active);
        return l;
    }
    // Reads the Text without a null check, so it suits objects made by label() and not the mesh or
    // bare objects built by hand further down.
    static std::string textOf(const UILocalization* l) { return l->gameObject()->GetComponent<Text>()->text; }

    std::unique_ptr<Engine> engine;
};

// A failed lookup still returns something printable: an empty key gives [EMPTY], an unknown one
// gives its own name inside [ERROR KEY ...].
TEST_F(Localization, GetTextByKeyGivesTheTextOrSaysWhatIsWrong) {
    ASSERT_EQ(service()->Localization(), "English");
    EXPECT_EQ(service()->GetTextByKey("hello"), "Hello");
    EXPECT_EQ(service()->GetTextByKey("greeting"), "Hello, \"friend\"");
    EXPECT_EQ(service()->GetTextByKey(""), "[EMPTY]");
    EXPECT_EQ(service()->GetTextByKey("no.such.key"), "[ERROR KEY no.such.key]");
    EXPECT_EQ(service()->GetTextByKey("key"), "[ERROR KEY key]") << "the header row is never read";
}

// A stored language counts even when it cannot be used: "Klingon" on a Turkish device ends in
// English, not in Turkish. The outcome is written back to the prefs, so that row leaves "English"
// stored.
TEST_F(Localization, TheStartLanguageIsTheStoredOneElseTheDevicesElseEnglish) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* device;
        const char* language;  // what the service shows
        const char* storedAfter;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr,   "Turkish", "Turkish", "Turkish"},
        {nullptr,   "English", "English", "English"},
        {nullptr,   "Chinese", "English", "English"},  // asks for Chinese first; there is no table
        {nullptr,   "Unknown", "English", "English"},
        {"Turkish", "German",  "Turkish", "Turkish"},
        {"English", "Turkish", "English", "English"},
        {"Klingon", "Turkish", "English", "English"},
        {"../Localization/Turkish", "Turkish", "English", "English"},  // never a path
        {"",        "Turkish", "English", "English"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // One engine per row, as the start language is settled once per service. Rows that store
        // nothing also need the previous row's prefs gone: the second row would otherwise find
        // "Turkish" and never ask the device.
        makeEngine(c.device);
        // An absent value and an empty one differ. With nullptr the device decides; with "" a
        // value exists, is not a language, and leads to English.
        if (c.stored)
            Prefs::SetString("localization", c.stored);
        LocalizationService* s = service();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Localization(), c.language) << (c.stored ? c.stored : "(none)") << " on " << c.device;
        EXPECT_EQ(Prefs::GetString("localization"), c.storedAfter) << (c.stored ? c.stored : "(none)");
        // The language's name could be right while the wrong table is loaded, so a text is looked
        // up as well.
        EXPECT_EQ(s->GetTextByKey("hello"), std::string(c.language) == "Turkish" ? "Merhaba" : "Hello");
    }
}

TEST_F(Localization, AChineseDeviceAsksForChineseFirst) {
    makeEngine("Chinese");
    // The service is asked for before the log is read, because its start is what writes the line
    // searched for below.
    ASSERT_NE(service(), nullptr);
    bool askedForChinese = false;
    for (const LogLine& l : Log::lines())
        askedForChinese |= l.message.find("Localization/Chinese.csv") != std::string::npos;
    EXPECT_TRUE(askedForChinese);
    EXPECT_EQ(service()->GetTextByKey("hello"), "Hello");
}

// Refreshes are counted besides comparing texts, because a label that had joined twice would still
// end up with the right words.
TEST_F(Localization, SwitchingRefreshesEveryLiveTextOnceAndStoresTheLanguage) {
    std::vector<UILocalization*> labels = {label("hello"), label("greeting"), label("finish.title"),
                                           label("settings.language")};
    // A panel that was shown once and hidden again still follows, so it is right when shown again.
    UILocalization* hidden = label("hello");
    hidden->gameObject()->SetActive(false);
    labels.push_back(hidden);
    // One never shown yet has not joined: it takes the language when it first shows.
    UILocalization* neverShown = label("hello", false);
    // Lets the labels finish starting before the counts are taken. How often a label refreshes
    // while it starts does not matter then; only the difference made by the switch does.
    engine->frame();
    std::vector<int> before;
    for (UILocalization* l : labels)
        before.push_back(l->refreshCount());

    service()->setLocalization("Turkish");

    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->refreshCount(), before[i] + 1) << labels[i]->Key;
    EXPECT_EQ(textOf(labels[0]), "Merhaba");
    EXPECT_EQ(textOf(labels[1]), "Merhaba, \"dostum\"");
    EXPECT_EQ(textOf(labels[2]), "Park edildi!");
    EXPECT_EQ(textOf(labels[3]), "Türkçe");
    EXPECT_EQ(textOf(hidden), "Merhaba");
    EXPECT_EQ(Prefs::GetString("localization"), "Turkish");
    EXPECT_EQ(neverShown->refreshCount(), 0);
    // No frame is run between this and the check, so activation itself has to fetch the text.
    neverShown->gameObject()->SetActive(true);
    EXPECT_EQ(textOf(neverShown), "Merhaba") << "right in the frame it first shows";
}

// The Turkish fixture holds "hello" twice. The lookup gives the first row's text, and the second
// row costs an error line but does not stop the table from loading.
TEST_F(Localization, TheFirstTextOfADuplicatedKeyWinsAndTheDuplicateIsLogged) {
    service()->setLocalization("Turkish");
    EXPECT_EQ(service()->GetTextByKey("hello"), "Merhaba");
    bool logged = false;
    // The message must begin with the key part, hence the comparison with 0, while the file and
    // line may stand anywhere in it.
    for (const LogLine& l : Log::lines())
        logged |= l.level == LogLevel::Error && l.message.find("Key hello already exist") == 0 &&
                  l.message.find("Localization/Turkish.csv, line 9") != std::string::npos;
    EXPECT_TRUE(logged) << "the error names the key, the file and the line";
}

// Backslash-n is turned into a line break when a text is put on a label, not when the table is
// read, so GetTextByKey still returns the two characters.
TEST_F(Localization, BackslashNShowsAsTwoLines) {
    UILocalization* l = label("two_lines");
    engine->frame();
    EXPECT_EQ(textOf(l), "Two\nlines");
    // The layout has to see the break too: the height is exactly two line heights, with nothing
    // added between them.
    EXPECT_EQ(l->gameObject()->GetComponent<Text>()->preferredHeight(),
              2 * l->gameObject()->GetComponent<Text>()->lineHeight());
    EXPECT_EQ(service()->GetTextByKey("two_lines"), "Two\\nlines") << "the table keeps it as written";
    // The label receives a, backslash, n, b, two backslashes, n, c. A backslash directly before an
    // n makes a break, so doubling it is no escape: the first one stays visible and the second
    // still breaks the line.
    l->SetTextValue("a\\nb\\\\nc");
    EXPECT_EQ(textOf(l), "a\nb\\\nc");
}

// A label passes the bracketed answers of GetTextByKey on like any other text, so a wrong key is
// seen on screen and not just in the log.
TEST_F(Localization, MissingAndEmptyKeysShowOnScreen) {
    UILocalization* missing = label("menu.nothing");
    UILocalization* empty = label("");
    engine->frame();
    EXPECT_EQ(textOf(missing), "[ERROR KEY menu.nothing]");
    EXPECT_EQ(textOf(empty), "[EMPTY]");
}

// Here Key holds the pattern itself and Keys the table keys: {0} takes the text of Keys[0], {1}
// that of Keys[1]. Doubled braces come out as single ones, so {{ok}} shows as {ok}.
TEST_F(Localization, ComposedTextsFillEachPlaceholderWithItsKeysText) {
    auto* both = label<UILocalizationKeys>("{0} / {1} {{ok}}");
    both->Keys = {"parts", "whole"};
    auto* tooFew = label<UILocalizationKeys>("{0} and {1}");
    tooFew->Keys = {"parts"};
    engine->frame();
    // Keys was filled after label() had already activated the object, so the text is composed once
    // more by hand from the full list.
    both->Localize();
    tooFew->Localize();
    EXPECT_EQ(textOf(both), "Parts / Whole {ok}");
    // One missing argument spoils the whole text: {0} is left unfilled too, although "parts" has a
    // text.
    EXPECT_EQ(textOf(tooFew), "{0} and {1}") << "a broken pattern shows as written";
    bool logged = false;
    for (const LogLine& l : Log::lines())
        logged |= l.level == LogLevel::Error && l.message.find("{1} has no argument") != std::string::npos;
    EXPECT_TRUE(logged);

    // The switch composes again from Keys, so both arguments change language while the pattern
    // around them stays.
    service()->setLocalization("Turkish");
    EXPECT_EQ(textOf(both), "Parçalar / Bütün {ok}");
}

// {n} takes args[n], counted from 0, in whatever order and as often as the pattern asks: "{1} of
// {0}" with a and b gives "b of a". An index without an argument, a non-number, an empty or
// unclosed placeholder and a lone closing brace fail. The long run of digits must fail too and not
// wrap round to a small index.
TEST_F(Localization, NumberedPatternsAsTheCodeBuildsThem) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        bool ok;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"Collected {0}",        {"7"},        true,  "Collected 7"},
        {"{1} of {0}",           {"a", "b"},   true,  "b of a"},
        {"{0}{0}",               {"x"},        true,  "xx"},
        {"{{0}} {0}",            {"x"},        true,  "{0} x"},
        {"no placeholders",      {},           true,  "no placeholders"},
        {"{2}",                  {"a", "b"},   false, ""},
        {"{a}",                  {"a"},        false, ""},
        {"{0",                   {"a"},        false, ""},
        {"}",                    {},           false, ""},
        {"{}",                   {"a"},        false, ""},
        {"{99999999999999999}",  {"a"},        false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // New strings for each row, so an error left by an earlier row cannot pass for this one's.
        std::string out, error;
        EXPECT_EQ(formatNumbered(c.pattern, c.args, out, error), c.ok) << c.pattern;
        // After a failure only the error is looked at; what the output holds then is left open.
        if (c.ok)
            EXPECT_EQ(out, c.out) << c.pattern;
        else
            EXPECT_FALSE(error.empty()) << c.pattern;
    }
}

// The component finds its target by what its object carries: a TextMesh, a UI Text, or neither.
// With neither, reading gives an empty string and writing is dropped.
TEST_F(Localization, TextMeshesAndObjectsWithoutTextAreTargetsToo) {
    GameObject* plate = GameObject::Create("Sign");
    plate->AddComponent<TextMesh>();
    // Added by code, its key set afterwards: the text is right once it starts.
    auto* onMesh = plate->AddComponent<UILocalization>();
    onMesh->Key = "hello";
    GameObject* bare = GameObject::Create("Nothing");
    auto* onNothing = bare->AddComponent<UILocalization>();
    onNothing->Key = "hello";
    engine->frame();
    EXPECT_EQ(onMesh->_textObject->type(), TextType::MeshText);
    EXPECT_EQ(plate->GetComponent<TextMesh>()->text, "Hello");
    EXPECT_EQ(onNothing->_textObject->type(), TextType::None);
    EXPECT_EQ(onNothing->_textObject->text(), "");
    service()->setLocalization("Turkish");  // writing to None does nothing
    EXPECT_EQ(plate->GetComponent<TextMesh>()->text, "Merhaba");
    // No frame is needed here, since label() ends by activating the object and the target is
    // settled by then.
    EXPECT_EQ(label("hello")->_textObject->type(), TextType::UiText);
}

TEST_F(Localization, ADestroyedTextLeavesTheNotificationAndTheServiceSurvivesSceneLoads) {
    UILocalization* a = label("hello");
    label("greeting");
    engine->frame();
    LocalizationService* s = service();
    // Each joined label has one entry here. An entry left behind by a dead label would be called
    // at the next switch.
    const size_t joined = s->OnChangeLocalization.size();
    EXPECT_EQ(joined, 2u);
    Destroy(a->gameObject());
    // Destroy is carried out during the frame, so the entry may only be counted after it.
    engine->frame();
    EXPECT_EQ(s->OnChangeLocalization.size(), 1u);

    // The new scene has no objects, so the remaining label goes with the old one while the
    // service's object has to be carried over.
    ASSERT_TRUE(engine->loadSceneFromJson(
        nlohmann::json{{"name", "Other"}, {"objects", nlohmann::json::array()}}, "other.json"));
    engine->frame();
    EXPECT_EQ(LocalizationService::Instance(), s) << "the same service in the next scene";
    EXPECT_EQ(s->OnChangeLocalization.size(), 0u) << "the old scene's texts left with it";
    s->setLocalization("Turkish");  // reaches no dead text
}

// Destroying the service's object is final for the running engine: Instance() gives null and does
// not create another, so labels and localizedFormat must manage without one.
TEST_F(Localization, OnceTheServiceIsGoneTextsStayAsTheyAreAndNothingBringsItBack) {
    UILocalization* l = label("hello");
    engine->frame();
    ASSERT_EQ(textOf(l), "Hello");
    Destroy(service()->gameObject());
    engine->frame();
    EXPECT_FALSE(LocalizationService::IsLive());
    EXPECT_EQ(LocalizationService::Instance(), nullptr);
    // With nothing to look the key up in, the old text must stay; neither a blank nor an error
    // text may replace it.
    l->Localize();
    EXPECT_EQ(textOf(l), "Hello");
    UILocalization* late = label("hello");
    engine->frame();
    EXPECT_EQ(textOf(late), "") << "a text made afterwards keeps what it had";
    // The arguments are still filled in without a service; only the translation is missing.
    EXPECT_EQ(localizedFormat("hello {0}", {"x"}), "hello x") << "code-built texts fall back to the pattern";
    // A label must also be able to go after the service has, when there is no notification left
    // for it to leave.
    Destroy(l->gameObject());
    engine->frame();

    makeEngine();  // a new run of the game starts with a service again
    EXPECT_TRUE(LocalizationService::IsLive());
    EXPECT_NE(service(), nullptr);
}

}  // namespace
}  // namespace oto
