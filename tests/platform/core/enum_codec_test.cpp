// Enumerations in content files by name: reading, writing, and the errors a broken file gets.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "test_components.h"

namespace oto::test {
namespace {

// These tests load a one-object scene whose Wheelish component holds enum fields, and check that
// content files give enum values by name. registerWheelish tells the registry the names and
// fields, sceneWith wraps a piece of field text into a whole scene, and the engine then either
// fills the component or refuses the scene with a logged error. Two table-driven suites cover good
// and bad input. The remaining tests cover the way back to JSON, cloning and repeated
// registration. The registry must know the component before a scene that uses it is loaded.
enum class Grip { Slip, Ratio };
// The gap at 3 gives the dump test a value that has no name.
enum class Flag { Sky = 1, Solid = 2, Nothing = 4 };  // values that do not start at 0

class Wheelish : public Component {
  public:
    // A field left out of the content keeps its initializer; the good case with empty field text
    // relies on that.
    Grip grip = Grip::Slip;
    Flag flag = Flag::Sky;
    std::vector<Grip> history;
};

// Every test here calls this, so it may run many times in one process. For the enums a repeat
// changes nothing, because the first names registered for a type stay.
void registerWheelish() {
    Registry& r = Registry::get();
    // Names without values are matched by position from 0, so Slip is 0 and Ratio is 1. Flag
    // starts at 1 and has to pair each value with its name.
    r.enumeration<Grip>("Grip", {"Slip", "Ratio"});
    r.enumeration<Flag>("Flag", {{Flag::Sky, "Sky"}, {Flag::Solid, "Solid"}, {Flag::Nothing, "Nothing"}});
    r.component<Wheelish>("Wheelish")
        .field("grip", &Wheelish::grip)
        .field("flag", &Wheelish::flag)
        .field("history", &Wheelish::history);
}

// The text is spliced in after the type, so it must be bare JSON members without braces. The comma
// is added only when there is text, since JSON allows no trailing comma: "grip": "Ratio" gives
// {"type": "Wheelish", "grip": "Ratio"}.
Json sceneWith(const std::string& fields) {
    return Json::parse(R"({"objects": [{"name": "w", "components": [{"type": "Wheelish")" +
                       (fields.empty() ? "" : ", " + fields) + "}]}]}");
}

struct GoodCase {
    const char* fields;
    Grip grip;
    Flag flag;
    std::vector<Grip> history;
};

class EnumByName : public ::testing::TestWithParam<GoodCase> {};

TEST_P(EnumByName, ReadsTheNamedValue) {
    EngineFixture f;
    registerWheelish();
    const GoodCase& c = GetParam();
    // The assertion ends the test on a failed load, before the next line dereferences an object
    // that would not exist.
    ASSERT_TRUE(f.engine.loadSceneFromJson(sceneWith(c.fields), "good.json")) << c.fields;
    auto* w = f.engine.find("w")->GetComponent<Wheelish>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grip, c.grip) << c.fields;
    EXPECT_EQ(w->flag, c.flag) << c.fields;
    EXPECT_EQ(w->history, c.history) << c.fields;
}

// "Solid" must read as 2, its declared value, and not as 1, its position in the list. The history
// case also checks that array order is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnumByName,
    ::testing::Values(GoodCase{"", Grip::Slip, Flag::Sky, {}},
                      GoodCase{R"("grip": "Ratio")", Grip::Ratio, Flag::Sky, {}},
                      GoodCase{R"("grip": "Slip", "flag": "Nothing")", Grip::Slip, Flag::Nothing, {}},
                      GoodCase{R"("flag": "Solid", "history": ["Ratio", "Slip"])",
                               Grip::Slip,
                               Flag::Solid,
                               {Grip::Ratio, Grip::Slip}}));

struct BadCase {
    const char* what;
    const char* fields;
    // Indices count from 0, so /objects/0/components/0/history/1 is the second entry of history.
    const char* path;     // the JSON path the error names
    const char* message;  // part of the message
};

class EnumErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(EnumErrors, NameTheFileThePathAndTheValidNames) {
    EngineFixture f;
    registerWheelish();
    const BadCase& c = GetParam();
    EXPECT_FALSE(f.engine.loadSceneFromJson(sceneWith(c.fields), "cars.json")) << c.what;
    // Calling back() on an empty log would be undefined, so this has to stop the test.
    ASSERT_FALSE(Log::lines().empty()) << c.what;
    // Only the newest line is examined, so the content error must be the last thing the failed
    // load logs.
    const std::string& msg = Log::lines().back().message;
    EXPECT_NE(msg.find("cars.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.path), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    EXPECT_EQ(f.engine.activeScene().objectCount(), 0u) << "nothing of a broken scene stays behind";
}

// The numbers 0 and 2 are the real values of Slip and Solid and are still refused, so a file can't
// depend on the numbering.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnumErrors,
    ::testing::Values(BadCase{"unknown name", R"("grip": "Grippy")", "/objects/0/components/0/grip",
                              "unknown Grip \"Grippy\" (one of Slip, Ratio)"},
                      BadCase{"names are case-sensitive", R"("grip": "slip")", "/objects/0/components/0/grip",
                              "unknown Grip \"slip\""},
                      BadCase{"a bare number is refused", R"("grip": 0)", "/objects/0/components/0/grip",
                              "expected a Grip by name (one of Slip, Ratio), not the number 0"},
                      BadCase{"a number that is a value is refused too", R"("flag": 2)",
                              "/objects/0/components/0/flag", "one of Sky, Solid, Nothing"},
                      BadCase{"neither name nor number", R"("grip": true)", "/objects/0/components/0/grip",
                              "expected a Grip by name (one of Slip, Ratio)"},
                      BadCase{"inside an array", R"("history": ["Slip", "Sideways"])",
                              "/objects/0/components/0/history/1", "unknown Grip \"Sideways\""}));

// The searched texts have no spaces because dump() without an indent writes compact JSON. The
// scene never sets flag, yet the dump must contain it with its default, Sky.
TEST(EnumByName, TheDumpWritesNamesAndAValueOutsideThemAsItsNumber) {
    EngineFixture f;
    registerWheelish();
    ASSERT_TRUE(
        f.engine.loadSceneFromJson(sceneWith(R"("grip": "Ratio", "history": ["Slip"])"), "good.json"));
    GameObject* go = f.engine.find("w");
    Json dumped = SceneLoader::dumpComponents(*go);
    const std::string text = dumped.dump();
    EXPECT_NE(text.find(R"("grip":"Ratio")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("flag":"Sky")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("history":["Slip"])"), std::string::npos) << text;

    // An enum class has int beneath it, so 3 is a legal Flag although no enumerator has it. It is
    // written as a bare number, a form that loading refuses.
    go->GetComponent<Wheelish>()->flag = static_cast<Flag>(3);
    const std::string odd = SceneLoader::dumpComponents(*go).dump();
    EXPECT_NE(odd.find(R"("flag":3)"), std::string::npos) << odd;
}

// Both values differ from the initializers, so a copy that was merely default-constructed would
// fail.
TEST(EnumByName, AClonedObjectKeepsItsValues) {
    EngineFixture f;
    registerWheelish();
    ASSERT_TRUE(f.engine.loadSceneFromJson(sceneWith(R"("grip": "Ratio", "flag": "Nothing")"), "good.json"));
    GameObject* copy = Instantiate(f.engine.find("w"));
    ASSERT_NE(copy, nullptr);
    auto* w = copy->GetComponent<Wheelish>();
    EXPECT_EQ(w->grip, Grip::Ratio);
    EXPECT_EQ(w->flag, Flag::Nothing);
}

TEST(EnumByName, RegisteringAgainKeepsTheFirstNames) {
    registerWheelish();
    // Neither the new type name nor the new value names may replace what registerWheelish set,
    // whichever test registered Grip first.
    Registry::get().enumeration<Grip>("Other", {"A", "B"});
    const EnumNames* names = findEnumNames(typeid(Grip));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->typeName, "Grip");
    EXPECT_EQ(names->list(), "Slip, Ratio");
}

}  // namespace
}  // namespace oto::test
