// The level car taking the player's customisation when it starts: plate, suspension, camber, parts,
// rims and the level's paint tables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/garage/garage_catalogue.h"
#include "game/garage/modifiye.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/render.h"
#include "platform/render/text_mesh.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui.h"

namespace oto {
namespace {

using Json = nlohmann::json;

// Builds the level as JSON: a Car whose Modifiye component refers to its children by path. Each
// child must therefore be added under exactly the name its path uses.
Json levelCar() {
    Json car = {{"name", "Car"}, {"children", Json::array()}};
    Json fields = {{"type", "Modifiye"},
                   {"plaka", "Car/PlateFront"},
                   {"plaka2", "Car/PlateRear"},
                   {"mat", {{"shader", "lit"}}},
                   {"mat3", {{"shader", "transparent"}}},
                   {"neon", {{"shader", "unlit_tint"}}},
                   {"neonMesh", "Car/Neon"}};
    for (const char* p : {"PlateFront", "PlateRear"})
        car["children"].push_back({{"name", p}, {"components", {{{"type", "TextMesh"}, {"text", "?"}}}}});
    // Starts inactive, so finding it active later proves that the component switched it on.
    car["children"].push_back({{"name", "Neon"}, {"active", false}});
    Json wc = Json::array();
    // The order matters: the tests expect the first two wheels to take the front settings and the
    // last two the rear ones.
    for (const char* w : {"FL", "FR", "RL", "RR"}) {
        car["children"].push_back({{"name", w}, {"components", {{{"type", "WheelCollider"}}}}});
        wc.push_back(std::string("Car/") + w);
    }
    fields["wc"] = wc;
    // Rim names carry set and wheel, so Rim13_2 is wheel 2 of the set in field j_13. Only set 0
    // starts active, as the stock rims.
    for (int i = 0; i < Modifiye::kRimSets; ++i) {
        Json set = Json::array();
        for (int w = 0; w < 4; ++w) {
            const std::string name = "Rim" + std::to_string(i) + "_" + std::to_string(w);
            car["children"].push_back({{"name", name}, {"active", i == 0}});
            set.push_back("Car/" + name);
        }
        fields["j_" + std::to_string(i)] = set;
    }
    // Each part array has entries 0 to 20, all inactive at load, so an active part was chosen by
    // the component. A stored 20 picks the last entry.
    for (const char* part : {"spoyler", "decal", "detail", "detailon", "egzoz"}) {
        Json list = Json::array();
        for (int i = 0; i < 21; ++i) {
            const std::string name = std::string(part) + std::to_string(i);
            car["children"].push_back({{"name", name}, {"active", false}});
            list.push_back("Car/" + name);
        }
        fields[part] = list;
    }
    car["components"] = Json::array({fields});
    return {{"name", "Level"}, {"objects", Json::array({car})}};
}

// Fixture that splits preparation in two. SetUp makes an engine with the types registered but no
// scene; the test then writes its choices to Prefs and calls start(), which loads the car and lets
// it read them. A choice written after start() comes too late for the car.
class LevelCar : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        // The old engine is destroyed before the new one is built. Assigning alone would construct
        // the new one while the old was still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        installEngineSystems(*engine);
        registerPhysicsTypes();
        registerUiTypes();
        registerRenderTypes();
        registerGarageTypes();
    }
    // Loads the car with the store as the test left it and runs its first frame.
    void start() {
        // A failed ASSERT here leaves start() only; the calling test carries on.
        ASSERT_TRUE(engine->loadSceneFromJson(levelCar(), "level.json"));
        car = engine->find("Car", true)->GetComponent<Modifiye>();
        ASSERT_NE(car, nullptr);
        // The textures are made in code and put in after the load but before the first frame, in
        // time for the car to use them. Entry 0 stays null, so the stock car has no cover, and the
        // others are distinct objects that can be compared by pointer.
        car->cover.assign(21, nullptr);
        for (int i = 1; i < 21; ++i)
            car->cover[size_t(i)] = Texture::Create(2, 2);
        engine->frame();
    }
    // Passing true lets the search reach inactive objects, which most of these parts are.
    bool active(const std::string& name) const { return engine->find("Car/" + name, true)->activeSelf(); }
    WheelCollider* wheel(const char* name) const {
        return engine->find(std::string("Car/") + name, true)->GetComponent<WheelCollider>();
    }
    std::string plate(const char* name) const {
        return engine->find(std::string("Car/") + name, true)->GetComponent<TextMesh>()->text;
    }
    std::unique_ptr<Engine> engine;
    // Points into the scene loaded by start(), so it must not be used after SetUp replaces the
    // engine.
    Modifiye* car = nullptr;
};

// Turns 0 to 255 channels into the 0 to 1 range the materials hold; an alpha of 20 becomes about
// 0.078.
Color bytes(ColorBytes c) {
    return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

TEST_F(LevelCar, AFreshStoreGivesTheStockCarAndTheLevelPlateDefault) {
    start();
    EXPECT_EQ(plate("PlateFront"), "Melu GAMES");
    EXPECT_EQ(plate("PlateRear"), "Melu GAMES");
    for (const char* w : {"FL", "FR", "RL", "RR"})
        EXPECT_FLOAT_EQ(wheel(w)->suspensionDistance, 0.15f) << w;
    EXPECT_TRUE(active("Rim0_0"));
    EXPECT_FALSE(active("Rim1_0"));
    EXPECT_FALSE(active("Neon"));
    EXPECT_EQ(car->neon->GetColor("_TintColor"), Color(0, 0, 0, 0));
    EXPECT_EQ(car->mat3->GetColor("_Color"), bytes({255, 255, 255, 20}));
    EXPECT_EQ(car->mat->GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(active("spoyler0")) << "index 0 of each part array is the stock part";
}

TEST_F(LevelCar, TakesEveryStoredChoice) {
    // An empty string is stored on purpose: it must be told apart from a missing key, which gives
    // the default plate.
    Prefs::SetString("plaka", "");
    // Front and rear get different values, so a swapped pair of wheels would fail.
    Prefs::SetFloat("sus_on", 0.1f);
    Prefs::SetFloat("sus_arka", 0.22f);
    Prefs::SetInt("jant", 13);
    Prefs::SetInt("renk", 19);
    Prefs::SetInt("renkCam", 7);
    Prefs::SetInt("neon", 4);
    Prefs::SetInt("cover", 6);
    Prefs::SetInt("spoyler", 2);
    Prefs::SetInt("detail", 1);
    Prefs::SetInt("egzoz", 20);
    start();
    EXPECT_EQ(plate("PlateFront"), "") << "an empty plate is a plate";
    EXPECT_FLOAT_EQ(wheel("FL")->suspensionDistance, 0.1f);
    EXPECT_FLOAT_EQ(wheel("FR")->suspensionDistance, 0.1f);
    EXPECT_FLOAT_EQ(wheel("RL")->suspensionDistance, 0.22f);
    EXPECT_FLOAT_EQ(wheel("RR")->suspensionDistance, 0.22f);
    for (int w = 0; w < 4; ++w) {
        EXPECT_TRUE(active("Rim13_" + std::to_string(w)));
        EXPECT_FALSE(active("Rim0_" + std::to_string(w)));
    }
    EXPECT_EQ(car->mat->GetColor("_Color"), bytes({100, 149, 237, 237}));
    EXPECT_EQ(car->mat3->GetColor("_Color"), bytes({255, 69, 0, 30}))
        << "the level's row 7, not the garage's";
    EXPECT_EQ(car->neon->GetColor("_TintColor"), bytes({0, 120, 200, 50}));
    EXPECT_TRUE(active("Neon"));
    EXPECT_EQ(car->mat->GetTexture("_MainTex"), car->cover[6]);
    EXPECT_TRUE(active("spoyler2"));
    EXPECT_TRUE(active("detail1"));
    EXPECT_TRUE(active("egzoz20"));
    // No decal was stored, while detail was stored as 1, so an active decal1 would mean that one
    // part's index had reached another's array.
    EXPECT_FALSE(active("decal1"));
}

TEST_F(LevelCar, OddRimIndicesShowTheStockSet) {
    // 0 is the stock set itself, 21 is one past the last set and -1 is below the first; all must
    // end at set 0.
    for (int stored : {0, 21, -1}) {
        // Each round gets a new engine, so rims shown in the previous round cannot carry over. The
        // choice must be written after this call.
        SetUp();
        Prefs::SetInt("jant", stored);
        start();
        EXPECT_TRUE(active("Rim0_0")) << stored;
        for (int i = 1; i < 21; ++i)
            EXPECT_FALSE(active("Rim" + std::to_string(i) + "_0")) << stored << " " << i;
    }
}

TEST_F(LevelCar, CamberTurnsEachPairOppositeWaysAboutZ) {
    Prefs::SetFloat("camber_on", 3);
    Prefs::SetFloat("camber_arka", -2);
    start();
    // Euler angles may come back in the 0 to 360 range, so 357 is turned into -3 before it is
    // compared.
    auto z = [&](const char* w) {
        float a = wheel(w)->transform()->localEulerAngles().z;
        return a > 180 ? a - 360 : a;
    };
    // The left wheel of a pair gets the negated value and the right wheel the value itself: 3 at
    // the front gives -3 and 3, and -2 at the rear gives 2 and -2.
    EXPECT_NEAR(z("FL"), -3, 1e-3);
    EXPECT_NEAR(z("FR"), 3, 1e-3);
    EXPECT_NEAR(z("RL"), 2, 1e-3);
    EXPECT_NEAR(z("RR"), -2, 1e-3);
}

}  // namespace
}  // namespace oto
