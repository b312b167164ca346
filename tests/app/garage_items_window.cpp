// Every item of the garage changes the car the player sees: the shipped menu scene in a real window,
// the garage car turned to each category's side, and for every item a picture that must differ from
// the stock car's in the car's part of the screen. The pictures of the items that fail are kept in
// the build folder (garage-items/*.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/garage/garage_catalogue.h"
#include "game/menu/menu.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/systems/engine_systems.h"
#include "platform/tween/tween.h"

namespace oto {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::string kOut = std::string(OTOPARK_BINARY_DIR) + "/garage-items";

// The car on the turntable, in pixels of the 1280x720 window (from the top left): the middle of
// the screen between the money bar and the garage's strip of buttons.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kCarBox{240, 200, 1040, 480};
// Pixels of the car's box that must change: an exhaust tip or a rim seen from a few metres is a
// small thing on a phone, a few hundred pixels at this size.
constexpr int kMinChanged = 150;

// What a category is looked at from: the turntable angle of its panel.
struct Category {
    GarageCategory category;
    const char* open;  // the panel's open handler
    const char* back;  // and its back handler
};
// clang-format off
const Category kCategories[] = {
    {GarageCategory::Rims, "Jant", "Jant_back"},          {GarageCategory::BodyColour, "Renk", "Renk_back"},
    {GarageCategory::Cover, "Cover", "Cover_back"},       {GarageCategory::WindowTint, "Cam", "Cam_back"},
    {GarageCategory::Exhaust, "Egzoz", "Egzoz_back"},     {GarageCategory::Driver, "Driver", "Driver_back"},
    {GarageCategory::Neon, "Neon", "Neon_back"},          {GarageCategory::Spoiler, "Spoyler", "Spoyler_back"},
    {GarageCategory::Decal, "Decal", "Decal_back"},       {GarageCategory::Detail, "Detail", "Detail_back"},
    {GarageCategory::DetailOn, "DetailOn", "Detail_onback"},
};
// clang-format on

class GarageItems : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        std::filesystem::create_directories(kOut);
        std::string error;
        WindowOptions options;
        options.vsync = false;
        window = Window::open("Otopark garage items", kWidth, kHeight, options, &error);
        ASSERT_TRUE(window) << error;
        Registry::get().resetStatics();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.dataDir = kOut + "/data";
        std::filesystem::remove_all(cfg.dataDir);
        std::filesystem::create_directories(cfg.dataDir);
        cfg.frameStep = 0.25f;
        engine = std::make_unique<Engine>(std::move(cfg));
        EngineSystemsOptions systems;
        systems.window = window.get();
        installEngineSystems(*engine, systems);
        registerAllTypes();
        engine->setScreenSize(window->drawableWidth(), window->drawableHeight());
        ASSERT_TRUE(engine->loadSceneNow("Menu"));
        engine->frame();
        menu = Menu::instance.get();
        ASSERT_NE(menu, nullptr);
        renderer = engine->system<Renderer>();
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        engine.reset();
        Registry::get().resetStatics();
        window.reset();
    }

    void call(const char* method, const nlohmann::json& arg = nullptr) {
        ASSERT_TRUE(Registry::get().invoke(*menu, method, arg)) << method;
    }
    // Lets the slides and the turntable finish, then draws a frame and reads it back.
    std::vector<uint8_t> picture(float seconds) {
        engine->runSeconds(seconds);
        renderer->drawFrame();
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = renderer->readPixels(w, h);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return rgba;
    }
    // Pixels of the car's box that differ (more than 12 of 255 in a channel; the pictures are drawn
    // the same way every time, so anything over rounding is the item).
    static int changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size() || a.empty())
            return 0;
        int hits = 0;
        for (int y = kCarBox.y0; y < kCarBox.y1; ++y)
            for (int x = kCarBox.x0; x < kCarBox.x1; ++x) {
                const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                bool differs = false;
                for (int c = 0; c < 3; ++c)
                    differs |= std::abs(int(a[i + size_t(c)]) - int(b[i + size_t(c)])) > 12;
                hits += differs;
            }
        return hits;
    }
    void keep(const std::string& name) { renderer->screenshot(kOut + "/" + name + ".png"); }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Menu* menu = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(GarageItems, EveryItemOfEveryCategoryChangesTheCarOnTheTurntable) {
    call("Garage");
    for (const Category& c : kCategories) {
        const GarageCategoryInfo& info = GarageCatalogue::info(c.category);
        call(c.open);
        // Stock first: the category's own side of the car, after the 3 s turn.
        call(info.handler, 0);
        const std::vector<uint8_t> stock = picture(3.5f);
        for (int i = 1; i < GarageCatalogue::itemCount(c.category); ++i) {
            // Owned, so the handler puts it on the car at once (no offer).
            Prefs::SetInt(GarageCatalogue::boughtKey(c.category, i), 1);
            call(info.handler, i);
            const std::vector<uint8_t> item = picture(0.25f);
            const int pixels = changed(stock, item);
            EXPECT_GE(pixels, kMinChanged)
                << info.handler << "(" << i << ") changes " << pixels << " pixels of the car";
            if (pixels < kMinChanged)
                keep(std::string(info.handler) + "_" + std::to_string(i));
        }
        call(info.handler, 0);
        call(c.back);
        picture(3.5f);
    }
}

}  // namespace
}  // namespace oto
