// Scene and prefab files, the registry, references, clones and resources.
#include <gtest/gtest.h>

#include "platform/core/method_call.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "test_components.h"

namespace oto::test {
namespace {

// Loads scenes and prefabs into a fresh engine and checks the objects, references and log lines
// that come out. References are written as paths in the files and must end up pointing at live
// objects, also after a prefab is placed or an object is cloned. Broken content must be refused as
// a whole, with an error that names the place. The later tests call registered methods by name and
// read components back as JSON. Components write their hooks to a journal, which shows what ran
// and when.
TEST(Content, FieldsAndReferencesLoadFromTheSceneFile) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    GameObject* d = f.engine.find("D");
    auto* link = d->GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target.get(), f.engine.find("A"));
    // A reference to a component is found through its object, here a component on the same object
    // as the Linker.
    EXPECT_EQ(link->recorder.get(), d->GetComponent<Recorder>());
    ASSERT_EQ(link->many.size(), 3u);
    EXPECT_EQ(link->many[1].get(), f.engine.find("B/C", true));
    // An empty entry keeps its place in the list, so the size is 3 and the entries around it do
    // not shift.
    EXPECT_FALSE(link->many[2]);
    EXPECT_FLOAT_EQ(link->speed, 1.5f) << "a field the file leaves out keeps its default";
    // Colour channels are bytes in the file's terms and 0 to 1 in memory, so 128 becomes about
    // 0.502.
    EXPECT_FLOAT_EQ(link->tint.g, 128.0f / 255.0f);
    Vector3 p = d->transform()->position();
    EXPECT_EQ(p, Vector3(1, 2, 3));
    EXPECT_NEAR(d->transform()->eulerAngles().y, 90.0f, 1e-3);
}

// A prefab placed by a scene takes the scene's name, pose and field values, while references
// within the prefab must lead to this instance's own parts.
TEST(Content, PrefabInstancesTakeOverridesAndKeepTheirOwnReferences) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("Second"));
    GameObject* inst = f.engine.find("Inst");
    ASSERT_NE(inst, nullptr) << "the instance takes the name the scene gives it";
    EXPECT_EQ(inst->transform()->position(), Vector3(5, 0, 0));
    auto* link = inst->GetComponent<Linker>();
    EXPECT_EQ(link->count, 7);
    GameObject* part = f.engine.find("Inst/Part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(link->target.get(), part);
    EXPECT_EQ(link->recorder.get(), part->GetComponent<Recorder>());
    // The part is placed relative to its root, so moving the instance to x = 5 carries the part
    // along.
    EXPECT_EQ(part->transform()->position(), Vector3(5, 1, 0));
}

// One broken scene and the two pieces of text its error must hold. Both are searched for as
// substrings, so the rest of the wording is free to change.
struct BrokenCase {
    const char* what;
    const char* json;
    const char* path;     // the JSON path the error must name
    const char* message;  // part of the message
};

// Carries only the parameter; the engine is made inside the test body, so a case starts with a new
// one.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, NamesTheFileAndTheJsonPath) {
    EngineFixture f;
    // A good scene is loaded first, so the count of 0 at the end also covers its objects: a failed
    // load leaves the scene empty and does not bring the old one back.
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    const BrokenCase& c = GetParam();
    Json j = Json::parse(c.json);
    EXPECT_FALSE(f.engine.loadSceneFromJson(j, "broken.json")) << c.what;
    // Has to be an ASSERT, as back() on an empty list is undefined. The error must also be the
    // last line logged.
    ASSERT_FALSE(Log::lines().empty());
    const std::string& msg = Log::lines().back().message;
    EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.path), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    EXPECT_EQ(f.engine.activeScene().objectCount(), 0u) << "nothing of a broken scene stays behind";
}

// The rows are valid JSON, so the fault lies in the content and the loader has to find it. Paths
// count from 0 and go down to the faulty key: the bad reference sits in a child, hence
// /objects/0/children/0. In that row x exists but has no child z, while in "wrong component" the
// object is found and lacks the component.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"unknown type", R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})",
                   "/objects/0/components/0/type", "unknown component type \"Nope\""},
        BrokenCase{"unknown field",
                   R"({"objects": [{"name": "x", "components": [{"type": "Linker", "sped": 1}]}]})",
                   "/objects/0/components/0/sped", "unknown field \"sped\""},
        BrokenCase{"wrong type",
                   R"({"objects": [{"name": "x", "components": [{"type": "Linker", "count": "many"}]}]})",
                   "/objects/0/components/0/count", "expected an integer"},
        BrokenCase{
            "bad reference",
            R"({"objects": [{"name": "x", "children": [{"name": "y", "components": [{"type": "Linker", "target": "x/z"}]}]}]})",
            "/objects/0/children/0/components/0/target", "no object at path \"x/z\""},
        BrokenCase{"wrong component",
                   R"({"objects": [{"name": "x", "components": [{"type": "Linker", "recorder": "x"}]}]})",
                   "/objects/0/components/0/recorder", "no component of the wanted type"},
        BrokenCase{"bad vector", R"({"objects": [{"name": "x", "transform": {"position": [1, 2]}}]})",
                   "/objects/0/transform/position", "array of 3 numbers"},
        BrokenCase{"bad colour",
                   R"({"objects": [{"name": "x", "components": [{"type": "Linker", "tint": "#12"}]}]})",
                   "/objects/0/components/0/tint", "a colour is"},
        BrokenCase{"unknown object key", R"({"objects": [{"name": "x", "colour": 1}]})", "/objects/0/colour",
                   "unknown object key"},
        BrokenCase{"missing prefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})", "/objects/0/prefab",
                   "file not found"},
        BrokenCase{"layer out of range", R"({"objects": [{"name": "x", "layer": 40}]})", "/objects/0/layer",
                   "0..31"}));

// A missing file must fail the load with a logged error that holds the name asked for.
TEST(Content, BrokenSceneFileByNameStopsLoading) {
    EngineFixture f;
    EXPECT_FALSE(f.engine.loadSceneNow("scenes/not_there.json"));
    EXPECT_TRUE(Log::contains("not_there", LogLevel::Error));
}

// Cloning a live object copies its current values. References to the object itself or its children
// are turned to the copy's counterparts, and others are left as they are.
TEST(Content, InstantiateALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("Second"));
    GameObject* inst = f.engine.find("Inst");
    auto* original = inst->GetComponent<Linker>();
    // One reference out of the object and one to its own root, so both rules are tested in the
    // same list.
    original->many = {f.engine.find("S"), inst};
    // Loading the scene has already written hooks. Clearing them makes front() the first hook of
    // the clone, which must have run inside Instantiate() as no frame follows.
    journal().clear();
    GameObject* copy = Instantiate(inst);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Inst(Clone)");
    EXPECT_EQ(journal().front(), "thing.Awake") << "creation hooks run at once";
    auto* link = copy->GetComponent<Linker>();
    EXPECT_EQ(link->count, 7);
    // Looked up from the copy's own transform, because the path "Inst/Part" belongs to the
    // original.
    GameObject* copyPart = copy->transform()->Find("Part")->gameObject();
    EXPECT_EQ(link->target.get(), copyPart);
    EXPECT_EQ(link->recorder.get(), copyPart->GetComponent<Recorder>());
    EXPECT_EQ(link->many[0].get(), f.engine.find("S")) << "outside references stay";
    EXPECT_EQ(link->many[1].get(), copy) << "a reference to the root follows the copy";
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
}

// Under a parent the copy keeps the template's local pose, so it lands at the parent's x = 10.
// With a pose given, that pose is used instead.
TEST(Content, InstantiateUnderAParentAndAtAPose) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setPosition({10, 0, 0});
    GameObject* tmpl = Resources::LoadPrefab("prefabs/thing.json");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(journal().empty()) << "templates never run";
    GameObject* a = Instantiate(tmpl, parent->transform());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_EQ(a->transform()->position(), Vector3(10, 0, 0));
    GameObject* b = Instantiate(tmpl, Vector3(0, 0, 4), Quat::Euler(0, 180, 0));
    EXPECT_EQ(b->transform()->position(), Vector3(0, 0, 4));
    // Half a turn about Y sends forward from +Z to -Z.
    EXPECT_NEAR(b->transform()->forward().z, -1.0f, 1e-5);
    // The two copies count and the template they came from does not.
    EXPECT_EQ(FindObjectsOfType<Linker>().size(), 2u);
}

TEST(Resources, PrefabsByPathAndByBareNameTextAndMissing) {
    EngineFixture f;
    GameObject* t = Resources::LoadPrefab("finish_area (1)");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tag, "finish");
    // Compares pointers, so a second load must return the same template and not an equal one.
    EXPECT_EQ(Resources::LoadPrefab("finish_area (1)"), t) << "loaded once";
    // The template does carry the tag, as checked above, so a search by tag has to leave templates
    // out.
    EXPECT_EQ(GameObject::FindWithTag("finish"), nullptr) << "templates are not in the scene";
    EXPECT_EQ(Resources::LoadPrefab("nothing"), nullptr);
    EXPECT_TRUE(Log::contains("nothing", LogLevel::Error));
    std::optional<std::string> text = Resources::LoadText("text/table.csv");
    // Missing text comes back as an empty optional, so this must hold before the text is read
    // below.
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Oyna"), std::string::npos);
    EXPECT_FALSE(Resources::LoadText("text/none.csv"));
}

// Calls go by component and method name with a JSON argument, null for none. invoke() returns
// false when the component, the method or the argument's type does not fit.
TEST(Registry, ButtonMethodsWithAndWithoutArguments) {
    EngineFixture f;
    GameObject* go = GameObject::Create("btn");
    auto* link = go->AddComponent<Linker>();
    MethodCall call{go, "Linker", "Bump", nullptr};
    EXPECT_TRUE(call.invoke());
    EXPECT_EQ(link->count, 1);
    EXPECT_TRUE((MethodCall{go, "Linker", "Add", 5}).invoke());
    EXPECT_EQ(link->count, 6);
    EXPECT_TRUE((MethodCall{go, "Linker", "SetText", "hi"}).invoke());
    EXPECT_EQ(link->text, "hi");
    EXPECT_FALSE((MethodCall{go, "Linker", "Add", "five"}).invoke());
    EXPECT_FALSE((MethodCall{go, "Linker", "Explode", nullptr}).invoke());
    // The object has no Recorder, so the call fails even though Bump exists on its Linker.
    EXPECT_FALSE((MethodCall{go, "Recorder", "Bump", nullptr}).invoke());
    // Still 1 + 5 = 6: the refused calls changed nothing, the one with a wrong argument included.
    EXPECT_EQ(link->count, 6);
}

// A dump writes references in path form: an object as its path, a component as the path, a colon
// and the type. The size of 2 shows that the transform is not listed as a component.
TEST(Registry, DumpShowsRegisteredFieldsWithReferencesAsPaths) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    Json comps = SceneLoader::dumpComponents(*f.engine.find("D"));
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(comps[1]["type"], "Linker");
    EXPECT_EQ(comps[1]["fields"]["target"], "A");
    EXPECT_EQ(comps[1]["fields"]["recorder"], "D:Recorder");
    EXPECT_EQ(comps[1]["fields"]["many"][1], "B/C");
}

TEST(Log, LinesAreCapturedWithTheirLevels) {
    EngineFixture f;
    Log::info("one");
    Log::warning("two");
    Log::error("three");
    // Exactly three, so making the engine must leave no lines of its own in the log.
    ASSERT_EQ(Log::lines().size(), 3u);
    EXPECT_EQ(Log::lines()[1].level, LogLevel::Warning);
    EXPECT_TRUE(Log::contains("three", LogLevel::Error));
    // The level has to match exactly; an error is not found when asking for a lower level.
    EXPECT_FALSE(Log::contains("three", LogLevel::Info));
}

}  // namespace
}  // namespace oto::test
