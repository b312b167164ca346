// Materials as the garage and the level car use them: colour, tint and texture properties, shared
// materials versus a renderer's own copy, and material files.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/ui/texture.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Checks Material on its own and through MeshRenderer. The fixture builds a fresh engine for each
// test, with the render fixtures folder as its asset root, so materials and textures can be loaded
// by relative path. From there the tests follow a material's life: properties are set by name and
// read back by name or accessor, edits raise a version, files are read, written and refused. The
// last tests cover sharing: renderers point at one material until one of them asks for its own,
// which puts a copy in that renderer's slot and leaves the others alone.
class MaterialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        EngineConfig cfg;
        // The asset root has to be in the config before makeEngine takes it, because the config is
        // moved away there.
        cfg.assetsDir = std::string(OTOPARK_FIXTURES_DIR) + "/render";
        engine = test::makeEngine(std::move(cfg));
        // The cache is reached through static calls, not through the engine, so it is emptied here
        // to make each test read its files afresh.
        Resources::clearCache();
        // Done before a test body runs, since several of them add a MeshRenderer straight away.
        registerRenderTypes();
    }
    // Held by the fixture so that the engine outlives the test body that creates objects in it.
    std::unique_ptr<Engine> engine;
};

TEST_F(MaterialTest, NamedPropertiesReadBackWhatWasSet) {
    Material m("lit");
    // The body colour table's row 19 keeps its alpha of 237.
    Color body(100 / 255.0f, 149 / 255.0f, 237 / 255.0f, 237 / 255.0f);
    m.SetColor("_Color", body);
    EXPECT_EQ(m.GetColor("_Color"), body);
    // The accessor and the name reach the same value: color() is "_Color", just as tintColor()
    // below is "_TintColor".
    EXPECT_EQ(m.color(), body);
    m.SetColor("_TintColor", Color(1, 0, 0, 50 / 255.0f));
    EXPECT_EQ(m.tintColor(), Color(1, 0, 0, 50 / 255.0f));
    m.SetColor("_EmissionColor", Color(0, 1, 0));
    m.SetFloat("_Cutoff", 0.25f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 1, 0));
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.25f);
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_FALSE(m.HasProperty("_BumpMap"));
    // A name that was never set reads as white, or as 0 for a float, with no error. Only
    // HasProperty tells an unset property from one that was set to those values.
    EXPECT_EQ(m.GetColor("_Never"), Color::white());
    EXPECT_FLOAT_EQ(m.GetFloat("_Never"), 0);
}

TEST_F(MaterialTest, EveryChangeRaisesTheVersion) {
    Material m("unlit_tint");
    EXPECT_EQ(m.tintColor(), Color(0.5f, 0.5f, 0.5f, 0.5f));  // a neon shader's starting tint
    // The version is read again before each edit, so a rise belongs to the step just made and not
    // to an earlier one.
    uint64_t v = m.version();
    m.SetColor("_TintColor", Color::clear());
    EXPECT_GT(m.version(), v);
    v = m.version();
    // Setting a null texture counts as a change too, even though this material was never given
    // one.
    m.setMainTexture(nullptr);
    EXPECT_GT(m.version(), v);
    v = m.version();
    // An unknown shader is refused by the return value, and the material goes on with the shader
    // it had.
    EXPECT_FALSE(m.setShader("toon"));
    EXPECT_EQ(m.shader(), "unlit_tint");
    EXPECT_TRUE(m.setShader("transparent"));
    EXPECT_GT(m.version(), v);
}

TEST_F(MaterialTest, ShaderDecidesBlendingUnlessTheQueueSaysOtherwise) {
    struct Case {
        const char* shader;
        int queue;
        bool transparent;
    };
    // A queue of -1 leaves the choice to the shader: "lit" is opaque and "unlit_tint" is
    // transparent. An explicit queue wins either way, so "lit" at 3000 turns transparent and
    // "transparent" at 2000 turns opaque. Where between 2000 and 3000 the answer flips is not
    // fixed here.
    for (Case c : {Case{"lit", -1, false}, Case{"unlit", -1, false}, Case{"transparent", -1, true},
                   Case{"unlit_tint", -1, true}, Case{"lit", 3000, true}, Case{"transparent", 2000, false}}) {
        Material m(c.shader);
        m.renderQueue = c.queue;
        EXPECT_EQ(m.isTransparent(), c.transparent) << c.shader << " queue " << c.queue;
    }
}

TEST_F(MaterialTest, FileGivesShaderColoursAndTextures) {
    std::shared_ptr<Material> body = Resources::Load<Material>("materials/body.json");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->shader(), "lit");
    // The name is the file's last path part with its extension, without the folder.
    EXPECT_EQ(body->name, "body.json");
    EXPECT_TRUE(body->flatShading);
    EXPECT_FLOAT_EQ(body->glossiness(), 0.4f);
    ASSERT_TRUE(body->mainTexture());
    EXPECT_EQ(body->mainTexture()->width(), 4);
    EXPECT_EQ(body->mainTexture()->path(), "textures/checker.png");
    // Written back, it reads the same.
    std::string error;
    std::shared_ptr<Material> again = Material::fromJson(body->toJson(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->color(), body->color());
    // This compares identity, not pixels: reading the written path back has to arrive at the same
    // texture object.
    EXPECT_EQ(again->mainTexture(), body->mainTexture());
    EXPECT_TRUE(again->flatShading);
}

// One faulty material file: its JSON text, and a part of the error it must give.
struct BadMaterial {
    const char* json;
    const char* message;
};

// Builds on MaterialTest because the missing texture case needs an asset root to search.
class BadMaterialJson : public MaterialTest, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterialJson, NamesTheField) {
    std::string error;
    // Every text in the table is well-formed JSON, so the refusal comes from Material::fromJson
    // and not from the parser.
    EXPECT_FALSE(Material::fromJson(Json::parse(GetParam().json), error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadMaterialJson,
    ::testing::Values(BadMaterial{R"({"properties": {}})", "shader: missing"},
                      BadMaterial{R"({"shader": "toon"})", "unknown shader \"toon\""},
                      BadMaterial{R"({"shader": "lit", "properties": {"_Color": "#12"}})",
                                  "properties._Color:"},
                      BadMaterial{R"({"shader": "lit", "properties": {"_MainTex": "textures/none.png"}})",
                                  "properties._MainTex: texture \"textures/none.png\""},
                      BadMaterial{R"({"shader": "lit", "colour": "#ffffff"})", "colour: unknown"},
                      // A number where a colour goes used to become a float no shader reads.
                      BadMaterial{R"({"shader": "unlit_tint", "properties": {"_TintColor": 0.5}})",
                                  "properties._TintColor: a colour is"},
                      BadMaterial{R"({"shader": "lit", "renderQueue": "late"})",
                                  "renderQueue: unknown or of the wrong kind"},
                      BadMaterial{R"(["lit"])", "a material is a JSON object"}));

TEST_F(MaterialTest, RecolouringOneRendererCopiesItsMaterialAndLeavesTheOthers) {
    auto paint = std::make_shared<Material>("lit");
    paint->setColor(Color::white());
    MeshRenderer* a = GameObject::Create("Door")->AddComponent<MeshRenderer>();
    MeshRenderer* b = GameObject::Create("Bonnet")->AddComponent<MeshRenderer>();
    a->sharedMaterials = {paint};
    b->sharedMaterials = {paint};

    // The garage paints the shared body material: every part shows it.
    paint->SetColor("_Color", Color::red());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());

    // One part asks for its own material: a copy; the shared one stays as it was.
    Material* own = a->material();
    ASSERT_NE(own, paint.get());
    // Asking again returns the same copy, so a caller may ask each time without piling up
    // materials or losing its edits.
    EXPECT_EQ(a->material(), own);
    own->setColor(Color::blue());
    EXPECT_EQ(paint->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial(), paint);
    // The copy takes the slot in the renderer, so from here sharedMaterial() gives the copy too,
    // while b still holds paint.
    EXPECT_EQ(a->sharedMaterial().get(), own);
    // The copy's name is the original's plus a suffix. paint was given no name, so the suffix
    // stands alone.
    EXPECT_EQ(own->name, " (Instance)");

    // Giving it a shared material again ends the copy.
    a->setSharedMaterial(paint);
    EXPECT_EQ(a->sharedMaterial(), paint);
    Material* fresh = a->material();  // and the next ask copies the shared one as it is now
    EXPECT_NE(fresh, paint.get());
    EXPECT_EQ(fresh->color(), Color::red());
}

TEST_F(MaterialTest, MaterialsCopiesEverySlot) {
    auto body = std::make_shared<Material>("lit"), glass = std::make_shared<Material>("transparent");
    MeshRenderer* r = GameObject::Create("Car")->AddComponent<MeshRenderer>();
    r->sharedMaterials = {body, glass};
    std::vector<Material*> own = r->materials();
    ASSERT_EQ(own.size(), size_t(2));
    EXPECT_NE(own[0], body.get());
    EXPECT_NE(own[1], glass.get());
    EXPECT_EQ(own[1]->shader(), "transparent");
    // The vectors hold pointers, so equality means the second call made no new copies and kept the
    // slot order.
    EXPECT_EQ(r->materials(), own);
}

TEST_F(MaterialTest, CopyKeepsPropertiesButNotTheFile) {
    std::shared_ptr<Material> body = Resources::Load<Material>("materials/body.json");
    ASSERT_TRUE(body);
    // Set by hand, so that the empty source of the copy is shown to come from copying.
    body->source = "materials/body.json";
    Material copy(*body);
    EXPECT_TRUE(copy.source.empty());
    // The texture itself is not duplicated: both materials refer to the same one.
    EXPECT_EQ(copy.mainTexture(), body->mainTexture());
    EXPECT_EQ(copy.color(), body->color());
    EXPECT_EQ(copy.flatShading, body->flatShading);
}

}  // namespace
}  // namespace oto
