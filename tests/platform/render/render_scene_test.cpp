// Render components in scene files, headless: what the loader makes of them, what clones share,
// the scene's look settings, and the errors a broken file gets.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Loads small scenes, from a fixture file or from JSON built in place, into an engine with no
// window, then looks up the resulting objects and compares their components, shared resources and
// logged errors with what the JSON asked for. Scene JSON made in a test goes through load(), which
// wraps it as a scene called test.json, the name the error checks then search for in the log. The
// log, the resource cache and the current render settings are reached through static calls and
// outlive one test's engine, so SetUp resets them before each test. The parameterised tests at
// BrokenRenderContent reuse the same set-up for one broken component at a time.
class RenderSceneTest : public ::testing::Test {
  protected:
    // Clearing the log first matters to the tests that search it: an error left by an earlier test
    // would otherwise satisfy them. The cache and the current settings are emptied for the same
    // reason, so that sharing and defaults are judged from a clean start.
    void SetUp() override {
        Log::clear();
        EngineConfig cfg;
        // Relative paths in the scenes, such as materials/red.json, are looked up under this
        // directory.
        cfg.assetsDir = std::string(OTOPARK_FIXTURES_DIR) + "/render";
        engine = test::makeEngine(std::move(cfg));
        Resources::clearCache();
        registerRenderTypes();
        registerUiTypes();
        RenderSettings::current() = RenderSettings();
    }
    Json fixture(const std::string& file) {
        std::ifstream in(std::string(OTOPARK_FIXTURES_DIR) + "/render/" + file);
        return Json::parse(in);
    }
    // Returns the loader's verdict, so broken content shows up as false. With no settings argument
    // the parameter is a JSON null and the "settings" key is left out altogether, rather than
    // written as null.
    bool load(const Json& objects, const Json& settings = nullptr) {
        Json scene = {{"name", "test"}, {"objects", objects}};
        if (!settings.is_null())
            scene["settings"] = settings;
        return engine->loadSceneFromJson(scene, "test.json");
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(RenderSceneTest, WindowFixtureLoadsHeadless) {
    ASSERT_TRUE(engine->loadSceneFromJson(fixture("window_scene.json"), "window_scene.json"));
    Camera* main = Camera::main();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->gameObject()->name, "Main Camera");
    EXPECT_EQ(main->clearFlags, CameraClearFlags::Skybox);
    // -257 is ~256, every bit set but bit 8 (256 = 1 << 8), so this camera skips layer 8 and sees
    // the other layers.
    EXPECT_EQ(main->cullingMask, -257);
    Camera* mirror = GameObject::Find("Mirror Camera")->GetComponent<Camera>();
    EXPECT_EQ(mirror->clearFlags, CameraClearFlags::SolidColor);
    ASSERT_TRUE(mirror->targetTexture);
    EXPECT_EQ(mirror->targetTexture->width(), 256);
    EXPECT_EQ(mirror->targetTexture->height(), 128);
    // The mirror image on the canvas names the camera's texture by its "rt:" name.
    auto* image = GameObject::Find("Mirror")->GetComponent<RawImage>();
    ASSERT_NE(image, nullptr);
    // Compares addresses, not contents: a second texture of the same size and name would fail
    // here.
    EXPECT_EQ(image->texture.get(), mirror->targetTexture.get());
    EXPECT_EQ(mirror->targetTexture->path(), "rt:window_test_mirror");
    EXPECT_EQ(mirror->pixelWidth(), 256);  // a render-texture camera sees its texture's size
    EXPECT_EQ(Camera::allCameras().size(), size_t(2));

    GameObject* box = GameObject::Find("Red Box");
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->GetComponent<MeshFilter>()->sharedMesh->bounds().size().x, 1.5f, 1e-5);
    std::shared_ptr<Material> red = box->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(red);
    // 0xe0 is 224, so the red channel should come out near 0.878.
    EXPECT_NEAR(red->color().r, 0xe0 / 255.0f, 1e-6);
    EXPECT_EQ(red->source, "materials/red.json");
    EXPECT_EQ(MeshRenderer::allRenderers().size(), size_t(3));

    // The scene's settings are its look; the renderer applies them when the scene loads.
    RenderSettings::applyScene(engine->activeScene());
    // No renderer is added to this engine, so the test has to apply the scene's look by hand
    // before reading it.
    EXPECT_FALSE(RenderSettings::current().fog);
    EXPECT_NEAR(RenderSettings::current().skyTopColor.b, 0xd8 / 255.0f, 1e-6);
}

// A material named by path is one object for all its users, while one written inline belongs to
// the renderer that wrote it. Code that changes a material in place relies on knowing which of the
// two it holds.
TEST_F(RenderSceneTest, FileMaterialsAreSharedAndInlineOnesAreNot) {
    Json inlineMat = {{"shader", "unlit"}, {"properties", {{"_Color", "#00ff00"}}}};
    // The materials argument may be a path, a single inline object or an array mixing both; A, C
    // and B below use the three forms, and a lone value becomes a list of one.
    auto obj = [&](const std::string& name, const Json& materials) {
        return Json{{"name", name},
                    {"components",
                     {{{"type", "MeshFilter"}, {"mesh", "gen:box"}},
                      {{"type", "MeshRenderer"}, {"materials", materials}}}}};
    };
    ASSERT_TRUE(
        load({obj("A", "materials/red.json"), obj("B", Json::array({"materials/red.json", inlineMat})),
              obj("C", inlineMat), obj("D", inlineMat)}));
    // Returns a copy of the list, but its entries still point to the same materials, so the
    // comparisons below test identity.
    auto mats = [](const char* n) {
        return GameObject::Find(n)->GetComponent<MeshRenderer>()->sharedMaterials;
    };
    EXPECT_EQ(mats("A")[0], mats("B")[0]);
    // Asserted rather than expected, since the next line reads index 1 and would run off a shorter
    // list.
    ASSERT_EQ(mats("B").size(), size_t(2));
    EXPECT_EQ(mats("B")[1]->shader(), "unlit");
    // C and D carry identical JSON, so only separate objects can make these differ.
    EXPECT_NE(mats("C")[0], mats("D")[0]);
    EXPECT_EQ(GameObject::Find("A")->GetComponent<MeshFilter>()->sharedMesh,
              GameObject::Find("C")->GetComponent<MeshFilter>()->sharedMesh);
}

TEST_F(RenderSceneTest, ClonesShareMeshesAndMaterialsEvenMadeInCode) {
    ASSERT_TRUE(load(Json::array()));
    GameObject* car = GameObject::Create("Car");
    auto paint = std::make_shared<Material>("lit");
    paint->setColor(Color(0, 0.8f, 0));
    // Copies the generated box into a mesh of its own, so the test does not touch the generator's
    // result.
    auto mesh = std::make_shared<Mesh>(*meshgen::box({1.8f, 1.45f, 4.1f}));
    // With no source there is no name by which a clone could find the mesh again; the copy can
    // only match if the pointer itself is carried over.
    mesh->source.clear();
    car->AddComponent<MeshFilter>()->sharedMesh = mesh;
    car->AddComponent<MeshRenderer>()->sharedMaterials = {paint};
    TextMesh* plate = car->AddComponent<TextMesh>();
    plate->text = "34 MELU 34";
    plate->anchor = TextAnchor::LowerRight;
    Light* head = car->AddComponent<Light>();
    head->type = LightType::Spot;
    head->spotAngle = 50;

    GameObject* copy = Instantiate(car);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh, mesh);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), paint);
    EXPECT_EQ(copy->GetComponent<TextMesh>()->text, "34 MELU 34");
    EXPECT_EQ(copy->GetComponent<TextMesh>()->anchor, TextAnchor::LowerRight);
    EXPECT_EQ(copy->GetComponent<Light>()->type, LightType::Spot);
    EXPECT_FLOAT_EQ(copy->GetComponent<Light>()->spotAngle, 50);
    // The original and its clone are both listed, which shows that the copied component registered
    // itself too.
    EXPECT_EQ(Light::allLights().size(), size_t(2));
    EXPECT_EQ(TextMesh::allTextMeshes().size(), size_t(2));
}

TEST_F(RenderSceneTest, EnumerationsReadByName) {
    ASSERT_TRUE(load({{{"name", "Cam"},
                       {"components",
                        {{{"type", "Camera"}, {"clearFlags", "SolidColor"}},
                         {{"type", "Light"}, {"lightType", "Directional"}, {"shadows", true}}}}}}));
    GameObject* cam = GameObject::Find("Cam");
    EXPECT_EQ(cam->GetComponent<Camera>()->clearFlags, CameraClearFlags::SolidColor);
    // The JSON key is lightType because "type" already names the component; the value still lands
    // in the field called type.
    EXPECT_EQ(cam->GetComponent<Light>()->type, LightType::Directional);
}

// The first use gives the size and the second only the name, yet both cameras get one 320 × 96
// texture. Looking the name up directly finds it as well.
TEST_F(RenderSceneTest, RenderTexturesAreSharedByName) {
    ASSERT_TRUE(load(
        {{{"name", "Rear"}, {"components", {{{"type", "Camera"}, {"targetTexture", "rt:rear?size=320,96"}}}}},
         {{"name", "Rear2"}, {"components", {{{"type", "Camera"}, {"targetTexture", "rt:rear"}}}}}}));
    auto a = GameObject::Find("Rear")->GetComponent<Camera>()->targetTexture;
    auto b = GameObject::Find("Rear2")->GetComponent<Camera>()->targetTexture;
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->width(), 320);
    EXPECT_EQ(a->height(), 96);
    std::string error;
    EXPECT_EQ(renderTextureFromString("rt:rear", error), a);
    // A width of 0 is outside 1..4096, so the request fails with a message even though a texture
    // called rear already exists.
    EXPECT_FALSE(renderTextureFromString("rt:rear?size=0,5", error));
    EXPECT_NE(error.find("1..4096"), std::string::npos);
}

struct BrokenComponent {
    Json component;
    // Matched as a substring, so the tail of a path is enough: "/mesh" also matches
    // "/components/0/mesh".
    const char* where;    // JSON path in the error
    const char* message;  // part of the error
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one RenderSceneTest already has.
class BrokenRenderContent : public RenderSceneTest, public ::testing::WithParamInterface<BrokenComponent> {};

TEST_P(BrokenRenderContent, FailsNamingFileFieldAndReason) {
    const BrokenComponent& c = GetParam();
    EXPECT_FALSE(load({{{"name", "Thing"}, {"components", {c.component}}}}));
    bool found = false;
    // One error line has to hold the file, the path and the reason together; finding them spread
    // over several lines does not count.
    for (const LogLine& l : Log::lines())
        found = found || (l.level == LogLevel::Error && l.message.find("test.json") != std::string::npos &&
                          l.message.find(c.where) != std::string::npos &&
                          l.message.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << "no error naming test.json, " << c.where << " and \"" << c.message << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRenderContent,
    ::testing::Values(
        BrokenComponent{
            {{"type", "MeshFilter"}, {"mesh", "gen:teapot"}}, "/components/0/mesh", "unknown generator"},
        BrokenComponent{
            {{"type", "MeshFilter"}, {"mesh", "meshes/none.obj"}}, "/mesh", "could not be loaded"},
        BrokenComponent{{{"type", "MeshRenderer"}, {"materials", "materials/none.json"}},
                        "/materials",
                        "could not be loaded"},
        BrokenComponent{
            {{"type", "MeshRenderer"}, {"materials", {{"shader", "toon"}}}}, "/materials", "unknown shader"},
        BrokenComponent{{{"type", "Camera"}, {"clearFlags", "Fancy"}},
                        "/clearFlags",
                        "Skybox, SolidColor, Depth, Nothing"},
        BrokenComponent{
            {{"type", "Camera"}, {"targetTexture", "mirror"}}, "/targetTexture", "rt:NAME?size=W,H"},
        BrokenComponent{{{"type", "Light"}, {"lightType", "Area"}}, "/lightType", "Spot, Directional, Point"},
        BrokenComponent{{{"type", "Camera"}, {"clearFlags", 2}},
                        "/clearFlags",
                        "one of Skybox, SolidColor, Depth, Nothing by name, not the number 2"},
        BrokenComponent{{{"type", "TextMesh"}, {"fontSize", "big"}}, "/fontSize", "expected an integer"}));

TEST_F(RenderSceneTest, SceneSettingsOverlayTheDefaults) {
    // Starts from the defaults, and fromJson writes only the fields the JSON names.
    RenderSettings s;
    std::string error;
    ASSERT_TRUE(RenderSettings::fromJson(
        {{"fogMode", "ExponentialSquared"}, {"fogDensity", 0.02}, {"sunColor", "#ff8000"}}, s, error))
        << error;
    EXPECT_EQ(s.fogMode, FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(s.fogDensity, 0.02f);
    // 0x80 is 128, so green is 128/255, about 0.502, not exactly a half.
    EXPECT_EQ(s.sunColor, Color(1, 128 / 255.0f, 0));
    // shadowDistance is not in the JSON, so it must still equal that of a fresh RenderSettings.
    EXPECT_FLOAT_EQ(s.shadowDistance, RenderSettings().shadowDistance);
}

TEST_F(RenderSceneTest, BadSettingsAreReportedWithTheSceneFileAndLeaveTheDefaults) {
    struct Case {
        Json settings;
        const char* message;
    };
    for (const Case& c :
         {Case{{{"fogMode", "Foggy"}}, "fogMode: expected one of Linear"},
          Case{{{"sunColour", "#ffffff"}}, "unknown field \"sunColour\""},
          Case{{{"fogStartDistance", 100}, {"fogEndDistance", 50}}, "fogEndDistance: must be greater"},
          Case{{{"shadows", "yes"}}, "shadows: expected true or false"},
          Case{{{"sunColor", 5}}, "sunColor: expected an array"}}) {
        RenderSettings s;
        // Fog is on by default, so turning it off tells untouched settings apart from ones a
        // failed read had reset.
        s.fog = false;
        std::string error;
        EXPECT_FALSE(RenderSettings::fromJson(c.settings, s, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(s.fog) << "a failed read leaves the settings as they were";
    }
    // A scene file with bad settings is broken content in every run, headless too (not only once a
    // window applies them).
    Log::clear();
    EXPECT_FALSE(load(Json::array(), {{"fogMode", "Foggy"}}));
    EXPECT_TRUE(Log::contains("test.json at /settings: fogMode", LogLevel::Error));
    EXPECT_FALSE(load(Json::array(), {{"skyTopColor", 0.5}}));
    EXPECT_TRUE(Log::contains("test.json at /settings: skyTopColor", LogLevel::Error));
    // Settings changed after the load (by code) are checked again when applied.
    ASSERT_TRUE(load(Json::array()));
    // The failed load above logged this very fogMode message; without clearing it, the check after
    // applyScene would pass even if applying reported nothing.
    Log::clear();
    engine->activeScene().setSettings({{"fogMode", "Foggy"}});
    // Set to the opposite of the default so that a reset can be seen. Unlike fromJson, which
    // leaves its target alone on failure, applyScene falls back to the defaults and fog comes back
    // on.
    RenderSettings::current().fog = false;
    RenderSettings::applyScene(engine->activeScene());
    EXPECT_TRUE(Log::contains("test.json at /settings: fogMode", LogLevel::Error));
    EXPECT_TRUE(RenderSettings::current().fog);  // the defaults again
}

// Walks the camera list through the ways a camera leaves it: its object deactivated, the component
// disabled, and its object destroyed.
TEST_F(RenderSceneTest, ListsFollowEnableDisableAndDestroy) {
    ASSERT_TRUE(load(Json::array()));
    GameObject* a = GameObject::Create("A");
    a->tag = "MainCamera";
    Camera* ca = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("B");
    Camera* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::allCameras().size(), size_t(2));
    EXPECT_EQ(Camera::main(), ca);
    a->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{cb});
    EXPECT_EQ(Camera::main(), nullptr);  // the untagged camera is not the main one
    a->SetActive(true);
    EXPECT_EQ(Camera::main(), ca);
    // Disables the component while its object stays active; only cb is left in the list.
    ca->setEnabled(false);
    EXPECT_EQ(Camera::allCameras().size(), size_t(1));
    Destroy(b);
    // The frame lets the Destroy take effect. Since ca is still disabled, losing b's camera leaves
    // the list empty, and cb must not be used from here on.
    engine->frame();
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace oto
