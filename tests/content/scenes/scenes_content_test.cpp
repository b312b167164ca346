// The shipped scenes (tools/scenes/make_scenes.py writes them): every scene of the build list and
// every prefab loads without a content error; every wired call reaches a registered method of a
// component its target carries; everything pressable is big enough for a finger and on screen at
// the phone sizes we check; stretched art keeps its corners; the in-car panel lives only on the
// driving screen; the mirror shows its camera's picture at its own shape; the selection scene has
// its 40 levels with locks and stars; and the way from the menu into a level plays with taps, as a
// player would take it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/controls/mobile_drag.h"
#include "game/controls/steer.h"
#include "game/level_flow/drivers.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_star.h"
#include "game/level_flow/locks.h"
#include "game/level_flow/scene_button.h"
#include "game/modes/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const std::string kAssets = OTOPARK_ASSETS_DIR;
constexpr float kMinTouch = 120;  // reference px
constexpr int kMinText = 28;      // reference px

Json readJson(const std::string& rel) {
    std::ifstream in(kAssets + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

// One distinct scene file of the build list with the first name it is listed under.
struct SceneFile {
    std::string name, path;
};

std::vector<SceneFile> shippedScenes() {
    std::vector<SceneFile> out;
    std::set<std::string> seen;
    Json build = readJson("build.json");
    for (const Json& e : build["scenes"])
        if (seen.insert(e["path"].get<std::string>()).second)
            out.push_back({e["name"].get<std::string>(), e["path"].get<std::string>()});
    return out;
}

// The whole game in-process, on the shipped assets, with memory preferences.
class Game {
  public:
    explicit Game(int width = 1920, int height = 1080) {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        cfg.screenWidth = width;
        cfg.screenHeight = height;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        registerUiTypes();
        Log::clear();
    }

    // Runs the script's taps (`click`/`press`/`release` by object path, as the runner does) for
    // `seconds` of 1/60 s frames.
    void play(const std::string& script, double seconds) {
        std::string error;
        auto events = parseInputScript(script, error);
        ASSERT_TRUE(events) << error;
        ScriptPlayer player(std::move(*events));
        const double dt = 1.0 / 60.0;
        for (int i = 0; i * dt < seconds; ++i) {
            player.deliverUntil(i * dt);
            engine->frame(dt);
        }
    }

    // Taps the close button of a full-screen ad when one covers the game, as a player would.
    void closeAd() {
        GameObject* close = engine->find("AdsOverlay/Interstitial/Close", false);
        if (close && close->activeInHierarchy())
            play(R"({"t": 0, "type": "click", "path": "AdsOverlay/Interstitial/Close"})", 0.1);
    }

    GameObject* at(const std::string& path) { return engine->find(path, true); }
    std::string sceneName() { return engine->activeScene().name; }

    std::unique_ptr<Engine> engine;
};

std::string errorLines() {
    std::string s;
    for (const LogLine& l : Log::lines())
        if (l.level == LogLevel::Error)
            s += l.message + "\n";
    return s;
}

TEST(ShippedContent, EverySceneOfTheBuildListLoads) {
    Game game;
    std::vector<SceneFile> scenes = shippedScenes();
    ASSERT_GE(scenes.size(), 4u);
    for (const SceneFile& s : scenes) {
        Log::clear();
        // The lap scene is only ever opened with a level chosen (by its selection, or by Next); the
        // menu, loaded before it here, clears the choice.
        Level_Lap::selectedLeveL_lap = 0;
        // A town builds the career lesson chosen on the selection screen: one that the town plays.
        if (s.name == "Free_0" || s.name == "Free_1")
            Level_Career::selectedLeveL_career = s.name == "Free_0" ? 1 : 0;
        EXPECT_TRUE(game.engine->loadSceneNow(s.name)) << s.path << ":\n" << errorLines();
        EXPECT_EQ(errorLines(), "") << s.path;
    }
}

TEST(ShippedContent, TheBuildListHasTheFixedPositionsAndNamedScenes) {
    Game game;
    const auto& list = game.engine->buildList();
    ASSERT_GE(list.size(), 17u);
    EXPECT_EQ(list[0].path, "scenes/menu.json");
    EXPECT_EQ(list[2].path, "scenes/parking_select.json");
    EXPECT_EQ(list[3].path, "scenes/career_select.json");
    EXPECT_EQ(list[1].path, "scenes/checkpoint_select.json");
    for (int i : {5, 10, 14})
        EXPECT_EQ(list[size_t(i)].path, "scenes/coming_soon.json") << "build index " << i;
    EXPECT_EQ(list[4].path, "scenes/ramp_select.json");
    EXPECT_EQ(list[15].path, "scenes/lap_select.json");
    EXPECT_EQ(list[size_t(game.engine->buildIndexOf("Parking"))].path, "scenes/parking.json");
    EXPECT_EQ(list[size_t(game.engine->buildIndexOf("Free_0"))].path, "scenes/free_0.json");
    EXPECT_EQ(list[size_t(game.engine->buildIndexOf("Free_1"))].path, "scenes/free_1.json");
    ASSERT_GE(game.engine->buildIndexOf("Ramp"), 0);
    EXPECT_EQ(list[size_t(game.engine->buildIndexOf("Ramp"))].path, "scenes/ramp.json");
    ASSERT_GE(game.engine->buildIndexOf("Lap"), 0);
    EXPECT_EQ(list[size_t(game.engine->buildIndexOf("Lap"))].path, "scenes/lap.json");
    // clang-format off
    const struct { const char* name; const char* path; } named[] = {
        {"FreeMap", "scenes/free_map.json"}, {"Night", "scenes/night.json"}, {"Drift", "scenes/drift.json"},
        {"Stunt", "scenes/stunt.json"}, {"Race", "scenes/race.json"}};
    // clang-format on
    for (const auto& n : named) {
        int i = game.engine->buildIndexOf(n.name);
        ASSERT_GE(i, 0) << n.name;
        EXPECT_EQ(list[size_t(i)].path, n.path) << n.name;
    }
}

TEST(ShippedContent, EveryPrefabLoads) {
    Game game;
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets + "/prefabs")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string rel = fs::relative(entry.path(), kAssets).generic_string();
        ++count;
        Log::clear();
        const Json j = readJson(rel);
        if (j.contains("drivers") && !j.contains("name")) {
            // The garage's driver list is a data asset naming one figure prefab per driver.
            std::string error;
            auto drivers = Drivers::loadAsset(kAssets + "/" + rel, error);
            ASSERT_NE(drivers, nullptr) << rel << ": " << error;
            EXPECT_FALSE(drivers->drivers.empty()) << rel;
            for (const auto& d : drivers->drivers)
                EXPECT_NE(d.get(), nullptr) << rel;
            continue;
        }
        try {
            auto roots = SceneLoader::load(*game.engine, Json::array({Json{{"prefab", rel}}}), "prefab check",
                                           &game.engine->activeScene(), nullptr);
            EXPECT_EQ(roots.size(), 1u) << rel;
            for (GameObject* r : roots)
                game.engine->destroyImmediate(r);
        } catch (const ContentError& e) {
            ADD_FAILURE() << rel << ": " << e.what();
        }
        EXPECT_EQ(errorLines(), "") << rel;
    }
    EXPECT_GT(count, 0) << "no prefabs under " << kAssets << "/prefabs";
}

// Every {"target", "component", "method"} record of a scene file, with the key of the list it is in.
struct Wire {
    std::string list;
    Json call;
};

void collectWires(const Json& j, const std::string& key, std::vector<Wire>& out) {
    if (j.is_object()) {
        if (j.contains("target") && j.contains("component") && j.contains("method")) {
            out.push_back({key, j});
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            collectWires(it.value(), it.key(), out);
    } else if (j.is_array()) {
        for (const Json& e : j)
            collectWires(e, key, out);
    }
}

bool argMatches(ArgKind kind, const Json& arg) {
    switch (kind) {
        case ArgKind::None:
            return arg.is_null();
        case ArgKind::Int:
            return arg.is_number_integer();
        case ArgKind::Float:
            return arg.is_number();
        case ArgKind::String:
            return arg.is_string();
        case ArgKind::Bool:
            return arg.is_boolean();
    }
    return false;
}

TEST(ShippedContent, EveryWiredCallReachesARegisteredMethodOfItsTarget) {
    Game game;
    for (const SceneFile& s : shippedScenes()) {
        ASSERT_TRUE(game.engine->loadSceneNow(s.name)) << s.path;
        std::vector<Wire> wires;
        collectWires(readJson(s.path), "", wires);
        for (const Wire& w : wires) {
            const std::string where = s.path + ": " + w.call.dump();
            GameObject* target = game.at(w.call["target"].get<std::string>());
            ASSERT_NE(target, nullptr) << where;
            const std::string type = w.call["component"].get<std::string>();
            const auto& comps = target->components();
            EXPECT_TRUE(
                std::any_of(comps.begin(), comps.end(), [&](const auto& c) { return c->typeName() == type; }))
                << where << ": the target has no " << type;
            const TypeInfo* info = Registry::get().find(type);
            ASSERT_NE(info, nullptr) << where << ": unknown component type";
            const MethodInfo* m = info->findMethod(w.call["method"].get<std::string>());
            ASSERT_NE(m, nullptr) << where << ": " << type << " has no such method";
            const Json arg = w.call.value("arg", Json());
            // A slider or toggle hands its value to a method that takes one.
            const bool valueFromControl = w.list == "onValueChangedCalls" && arg.is_null();
            EXPECT_TRUE(argMatches(m->arg, arg) || valueFromControl) << where << ": wrong argument";
        }
    }
}

// Every object the active scene's file made, active or not (not the ads overlay, which is the ads
// SDK's and lives across scenes).
void forEachSceneObject(Engine& engine, const std::function<void(GameObject&)>& fn) {
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        fn(go);
        for (Transform* child : go.transform()->children())
            walk(*child->gameObject());
    };
    for (GameObject* root : engine.activeScene().rootObjects())
        walk(*root);
}

// Every control a finger presses in the scene, active or not.
std::vector<Selectable*> controls(Engine& engine) {
    std::vector<Selectable*> out;
    forEachSceneObject(engine, [&](GameObject& go) {
        for (const auto& c : go.components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()))
                out.push_back(s);
    });
    return out;
}

TEST(ShippedContent, ControlsAreFingerSizedAndTextIsReadable) {
    Game game;
    for (const SceneFile& s : shippedScenes()) {
        ASSERT_TRUE(game.engine->loadSceneNow(s.name)) << s.path;
        for (Selectable* c : controls(*game.engine)) {
            auto* rt = dynamic_cast<RectTransform*>(c->gameObject()->transform());
            ASSERT_NE(rt, nullptr) << c->gameObject()->path();
            Rect r = rt->rect();
            EXPECT_GE(r.width, kMinTouch) << s.path << ": " << c->gameObject()->path();
            EXPECT_GE(r.height, kMinTouch) << s.path << ": " << c->gameObject()->path();
        }
        forEachSceneObject(*game.engine, [&](GameObject& go) {
            if (Text* t = go.GetComponent<Text>()) {
                EXPECT_GE(t->fontSize, kMinText) << s.path << ": " << go.path();
            }
        });
    }
}

struct ScreenSize {
    int w, h;
};
// Phones at 16:9, 20:9 and 19.5:9, a 21:9 phone and a 4:3 tablet.
const ScreenSize kPhones[] = {{1920, 1080}, {1280, 720},  {2400, 1080},
                              {2340, 1080}, {2520, 1080}, {1280, 960}};

bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool inside(const Rect& inner, int w, int h) {
    const float e = 0.5f;
    return inner.xMin() >= -e && inner.yMin() >= -e && inner.xMax() <= w + e && inner.yMax() <= h + e;
}

// The visible controls of the running scene with their screen rectangles.
std::vector<std::pair<std::string, Rect>> visibleControls(Engine& engine) {
    std::vector<std::pair<std::string, Rect>> out;
    for (Selectable* c : controls(engine))
        if (c->isActiveAndEnabled())
            out.push_back({c->gameObject()->path(),
                           static_cast<RectTransform*>(c->gameObject()->transform())->screenRect()});
    return out;
}

// Every control scheme (wheel left, wheel right, arrows, tilt) with either gearbox, on each phone.
TEST(ShippedContent, TheDrivingControlsStayOnScreenClearOfTheWheelAndOfEachOther) {
    for (const ScreenSize& phone : kPhones) {
        for (int scheme = 0; scheme < 4; ++scheme) {
            for (int manual = 0; manual < 2; ++manual) {
                Game game(phone.w, phone.h);
                game.engine->prefs().SetInt("control", scheme);
                game.engine->prefs().SetInt("manuelGear", manual);
                ASSERT_TRUE(game.engine->loadSceneNow("Parking"));
                game.engine->runFrames(3);  // the in-car panel has shown the scheme and the gearbox
                const std::string setup = std::to_string(phone.w) + "x" + std::to_string(phone.h) +
                                          " control " + std::to_string(scheme) + " manual " +
                                          std::to_string(manual) + ": ";
                std::optional<Rect> wheelRect;
                for (steer* wheel : FindObjectsOfType<steer>())
                    if (wheel->isActiveAndEnabled()) {
                        // The wheel's square, GUI pixels (top-left origin) to screen pixels (bottom-left).
                        const Rect gui = wheel->wheelPosition;
                        wheelRect = Rect(gui.x, float(phone.h) - gui.y - gui.height, gui.width, gui.height);
                    }
                EXPECT_EQ(wheelRect.has_value(), scheme < 2)
                    << setup << "the wheel shows in the wheel schemes";
                auto shown = visibleControls(*game.engine);
                EXPECT_GE(shown.size(), 12u) << setup;
                for (size_t i = 0; i < shown.size(); ++i) {
                    const auto& [path, r] = shown[i];
                    EXPECT_TRUE(inside(r, phone.w, phone.h)) << setup << path << " leaves the screen";
                    if (wheelRect) {
                        EXPECT_FALSE(overlap(r, *wheelRect)) << setup << path << " lies under the wheel";
                    }
                    for (size_t k = i + 1; k < shown.size(); ++k)
                        EXPECT_FALSE(overlap(r, shown[k].second))
                            << setup << path << " overlaps " << shown[k].first;
                }
                auto shows = [&](const char* path) { return game.at(path)->activeInHierarchy(); };
                EXPECT_EQ(shows("Canvas/Control/GearLever"), manual == 1) << setup;
                EXPECT_EQ(shows("Canvas/Control/D"), manual == 0) << setup;
                EXPECT_FALSE(shows("Canvas/Control/R")) << setup << "every level starts in drive";
                EXPECT_EQ(shows("Canvas/Control/Arrows"), scheme == 2) << setup;
            }
        }
    }
}

TEST(ShippedContent, MenuAndSelectionControlsStayOnScreen) {
    for (const ScreenSize& phone : kPhones) {
        for (const char* scene : {"Menu", "ParkingSelect", "FreeMap"}) {
            Game game(phone.w, phone.h);
            ASSERT_TRUE(game.engine->loadSceneNow(scene));
            game.engine->runFrames(2);
            for (const auto& [path, r] : visibleControls(*game.engine))
                EXPECT_TRUE(inside(r, phone.w, phone.h))
                    << scene << " " << phone.w << "x" << phone.h << ": " << path << " leaves the screen";
        }
    }
}

// The size of the picture a sprite shows: its rect in the texture, or the whole texture.
Vector2 spriteSize(const Sprite& s) {
    if (s.rect.width > 0 && s.rect.height > 0)
        return {s.rect.width, s.rect.height};
    return s.texture ? Vector2(float(s.texture->width()), float(s.texture->height())) : Vector2(0);
}

// A Sliced image keeps its borders at one reference px per sprite pixel and shrinks them only when
// its rectangle is too small for both, which squeezes the corners into ovals; a Simple image drawn at
// another aspect than its sprite's stretches its rounded corners and circles the same way. (A
// slider's fill is exempt: its width follows the value, and the handle covers its end.)
TEST(ShippedContent, StretchedArtKeepsItsCorners) {
    int sliced = 0;
    for (const ScreenSize& phone : {kPhones[0], kPhones[2]}) {
        Game game(phone.w, phone.h);
        for (const SceneFile& s : shippedScenes()) {
            ASSERT_TRUE(game.engine->loadSceneNow(s.name)) << s.path;
            game.engine->runFrames(2);
            std::set<const GameObject*> fills;
            forEachSceneObject(*game.engine, [&](GameObject& go) {
                if (Slider* slider = go.GetComponent<Slider>())
                    if (RectTransform* fill = slider->fillRect.get())
                        fills.insert(fill->gameObject());
            });
            forEachSceneObject(*game.engine, [&](GameObject& go) {
                Image* img = go.GetComponent<Image>();
                auto* rt = dynamic_cast<RectTransform*>(go.transform());
                if (!img || !img->sprite || !rt || fills.count(&go))
                    return;
                const std::string where = s.path + " at " + std::to_string(phone.w) + "x" +
                                          std::to_string(phone.h) + ": " + go.path() + " (" +
                                          img->sprite->path() + ")";
                const Vector2 sprite = spriteSize(*img->sprite);
                const Rect r = rt->rect();
                ASSERT_GT(sprite.x, 0) << where;
                if (img->type == Image::Type::Sliced) {
                    ++sliced;
                    const Vector4 b = img->border;
                    EXPECT_LE(b.x + b.z, sprite.x) << where;
                    EXPECT_LE(b.y + b.w, sprite.y) << where;
                    EXPECT_GE(r.width + 0.5f, b.x + b.z) << where << ": the corners squeeze";
                    EXPECT_GE(r.height + 0.5f, b.y + b.w) << where << ": the corners squeeze";
                } else if (img->type == Image::Type::Simple && !img->preserveAspect && sprite.x > 4 &&
                           sprite.y > 4 && r.width > 0 && r.height > 0) {
                    // (4 x 4 sprites are the flat fills, "white" and "dim": any shape is theirs.)
                    const float stretch = (r.width / r.height) / (sprite.x / sprite.y);
                    EXPECT_NEAR(stretch, 1.0f, 0.08f) << where << ": drawn out of shape";
                }
            });
        }
    }
    EXPECT_GT(sliced, 0) << "the panels and coloured buttons are sliced";
}

// The in-car panel (button_ic) belongs to the driving screen; elsewhere a back button is a
// SceneButton that opens the menu, not an in-car panel with no car to drive.
TEST(ShippedContent, OnlyTheDrivingScreensCarryTheInCarPanel) {
    Game game;
    for (const SceneFile& s : shippedScenes()) {
        ASSERT_TRUE(game.engine->loadSceneNow(s.name)) << s.path;
        std::vector<std::string> panels;
        forEachSceneObject(*game.engine, [&](GameObject& go) {
            for (const auto& c : go.components())
                if (c->typeName() == "button_ic")
                    panels.push_back(go.path());
        });
        if (s.name == "Parking" || s.name == "Ramp" || s.name == "Lap" || s.name == "Free_0" ||
            s.name == "Free_1" || s.name == "FreeMap" || s.name == "Night" || s.name == "Drift" ||
            s.name == "Stunt" || s.name == "Race")
            EXPECT_EQ(panels, std::vector<std::string>{"Canvas"}) << s.path;
        else
            EXPECT_TRUE(panels.empty()) << s.path << ": " << (panels.empty() ? "" : panels[0]);
    }
}

// The HUD's mirror shows the whole picture of the car's mirror camera at the picture's own shape
// (a different aspect would squash the cars behind).
TEST(ShippedContent, TheMirrorShowsTheRearCameraAtItsOwnShape) {
    Game game;
    Level_Park::selectedLeveL_park = 0;
    ASSERT_TRUE(game.engine->loadSceneNow("Parking"));
    game.engine->runFrames(2);
    GameObject* mirror = game.at("Canvas/Mirror");
    GameObject* camera = game.at("Car_0 (1)/Mirror/MirrorCam");
    ASSERT_NE(mirror, nullptr);
    ASSERT_NE(camera, nullptr);
    RawImage* picture = mirror->GetComponent<RawImage>();
    Camera* cam = camera->GetComponent<Camera>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->targetTexture, nullptr);
    EXPECT_EQ(picture->texture.get(), static_cast<Texture*>(cam->targetTexture.get()))
        << "the mirror shows the mirror camera's texture";
    EXPECT_FLOAT_EQ(std::fabs(picture->uvRect.width), 1.0f) << "all of it";
    EXPECT_FLOAT_EQ(std::fabs(picture->uvRect.height), 1.0f) << "all of it";
    const Rect r = static_cast<RectTransform*>(mirror->transform())->rect();
    const float shown = r.width / r.height;
    const float drawn = float(cam->targetTexture->width()) / float(cam->targetTexture->height());
    EXPECT_NEAR(shown / drawn, 1.0f, 0.01f)
        << r.width << "x" << r.height << " shows " << cam->targetTexture->width() << "x"
        << cam->targetTexture->height();
}

std::string spriteOf(GameObject* go) {
    Image* img = go ? go->GetComponent<Image>() : nullptr;
    return img && img->sprite ? img->sprite->path() : "";
}

TEST(ParkingSelection, FortyLevelsWithLocksFromTheSecondAndAStarRowUnderEach) {
    Game game;
    ASSERT_TRUE(game.engine->loadSceneNow("ParkingSelect"));
    for (int n = 1; n <= 40; ++n) {
        const std::string path = "Canvas/Levels/" + std::to_string(n);
        GameObject* b = game.at(path);
        ASSERT_NE(b, nullptr) << path;
        EXPECT_NE(b->GetComponent<Level_Park>(), nullptr) << path;
        Button* button = b->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_EQ(button->onClickCalls.size(), 1u) << path;
        EXPECT_EQ(button->onClickCalls[0].target.get(), b) << path;
        EXPECT_EQ(button->onClickCalls[0].method, "Bas") << path;
        int locks = 0, stars = 0;
        for (Transform* child : b->transform()->children()) {
            GameObject* c = child->gameObject();
            if (Locks* lock = c->GetComponent<Locks>()) {
                ++locks;
                EXPECT_EQ(lock->str, "p_") << path;
            }
            if (c->GetComponent<LevelStar>()) {
                ++stars;
                EXPECT_LT(child->position().y, b->transform()->position().y) << path << ": stars sit low";
            }
        }
        EXPECT_EQ(locks, n == 1 ? 0 : 1) << path;
        EXPECT_EQ(stars, 3) << path;
    }
}

TEST(ParkingSelection, LocksAndStarsFollowTheStoredResults) {
    Game game;
    // Level 1 finished with two stars, level 5 (reached by skipping) with three.
    game.engine->prefs().SetInt("p_0", 2);
    game.engine->prefs().SetInt("p_4", 3);
    ASSERT_TRUE(game.engine->loadSceneNow("ParkingSelect"));
    game.engine->runFrames(2);
    auto interactable = [&](int n) {
        return game.at("Canvas/Levels/" + std::to_string(n))->GetComponent<Button>()->IsInteractable();
    };
    auto star = [&](int n, int k) {
        return spriteOf(game.at("Canvas/Levels/" + std::to_string(n) + "/Star" + std::to_string(k)));
    };
    EXPECT_TRUE(interactable(1));
    EXPECT_TRUE(interactable(2)) << "opened by level 1's result";
    EXPECT_FALSE(interactable(3));
    EXPECT_FALSE(interactable(5));
    EXPECT_TRUE(interactable(6)) << "opened by level 5's result";
    EXPECT_FALSE(interactable(40));
    EXPECT_EQ(game.at("Canvas/Levels/2/Lock"), nullptr) << "an open level's lock is gone";
    EXPECT_NE(game.at("Canvas/Levels/3/Lock"), nullptr);
    const std::string on = "textures/ui/star_on.png", off = "textures/ui/star_off.png";
    EXPECT_EQ(star(1, 1), on);
    EXPECT_EQ(star(1, 2), on);
    EXPECT_EQ(star(1, 3), off);
    EXPECT_EQ(star(5, 3), on);
    EXPECT_EQ(star(2, 1), off);
}

// The way into a level, tapped: Play, the Parking tile, level 1; then gas on the HUD.
TEST(ScreensPlayed, FromTheMenuIntoTheFirstParkingLevel) {
    Game game;
    ASSERT_TRUE(game.engine->loadSceneNow(0));
    game.play(R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Play"})", 1.4);
    game.closeAd();
    game.play(R"({"t": 0.1, "type": "click", "path": "Canvas/ModesPanel/Tiles/Parking"})", 0.5);
    EXPECT_TRUE(game.at("Canvas/Loading")->activeInHierarchy()) << "a mode starts behind the loading panel";
    game.play("", 7.5);
    ASSERT_EQ(game.sceneName(), "ParkingSelect");
    EXPECT_EQ(Level_Park::selectedLeveL_park, -1);
    game.play(R"({"t": 0.1, "type": "click", "path": "Canvas/Levels/1"})", 1.0);
    ASSERT_EQ(game.sceneName(), "Parking");
    game.closeAd();
    EXPECT_EQ(Level_Park::selectedLeveL_park, 0);
    GameObject* car = game.at("Car_0 (1)");
    ASSERT_NE(car, nullptr);
    const Vector3 start = car->transform()->position();
    game.play(R"({"t": 0.1, "type": "press", "path": "Canvas/Control/Gas"}
{"t": 2.0, "type": "release", "path": "Canvas/Control/Gas"})",
              2.1);
    EXPECT_GT(Vec3::Distance(car->transform()->position(), start), 1.0f) << "the gas pedal drives the car";
    EXPECT_TRUE(game.at("Canvas/Control")->activeInHierarchy());
}

TEST(ScreensPlayed, PauseAndContinueInALevel) {
    Game game;
    Level_Park::selectedLeveL_park = 0;
    ASSERT_TRUE(game.engine->loadSceneNow("Parking"));
    game.play("", 0.5);
    game.closeAd();
    game.play(R"({"t": 0.1, "type": "click", "path": "Canvas/PauseButton"})", 0.5);
    EXPECT_TRUE(game.at("Canvas/Pause")->activeInHierarchy());
    EXPECT_FALSE(game.at("Canvas/Control")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    game.play(R"({"t": 0.1, "type": "click", "path": "Canvas/Pause/Continue"})", 0.5);
    EXPECT_FALSE(game.at("Canvas/Pause")->activeInHierarchy());
    EXPECT_TRUE(game.at("Canvas/Control")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A finger on the open road swings the chase camera; the camera button steps through the views; a
// finger on the wheel turns it (nothing of the HUD sits over either).
TEST(ScreensPlayed, TheDragAreaTheCameraButtonAndTheWheelTakeTheFinger) {
    Game game;
    Level_Park::selectedLeveL_park = 0;
    ASSERT_TRUE(game.engine->loadSceneNow("Parking"));
    game.play("", 0.5);
    game.closeAd();
    MobileDrag* drag = game.at("Canvas/Control/DragArea")->GetComponent<MobileDrag>();
    ASSERT_NE(drag, nullptr);
    game.play(R"({"t": 0.0, "type": "touch", "id": 1, "phase": "began", "x": 1100, "y": 560}
{"t": 0.05, "type": "touch", "id": 1, "phase": "moved", "x": 1130, "y": 560}
{"t": 0.1, "type": "touch", "id": 1, "phase": "moved", "x": 1160, "y": 560})",
              0.12);
    EXPECT_GT(drag->orbitX, 0.0f) << "dragging right in the middle of the screen orbits the camera";
    game.play(R"({"t": 0.0, "type": "touch", "id": 1, "phase": "ended", "x": 1160, "y": 560})", 0.1);
    EXPECT_EQ(drag->orbitX, 0.0f);

    EXPECT_EQ(drag->nextCamIndex, 0);
    game.play(R"({"t": 0.0, "type": "click", "path": "Canvas/Control/CamButton"})", 0.2);
    EXPECT_EQ(drag->nextCamIndex, 1);

    // From 3 o'clock on the wheel 80 degrees round towards 6 o'clock (staying on the right half).
    steer* wheel = FindObjectOfType<steer>();
    ASSERT_NE(wheel, nullptr);
    const Vector2 c = wheel->wheelCenter;
    const float r = wheel->wheelPosition.width * 0.4f;
    std::ostringstream script;
    script << R"({"t": 0.0, "type": "touch", "id": 2, "phase": "began", "x": )" << c.x + r << R"(, "y": )"
           << c.y << "}\n";
    for (int i = 1; i <= 8; ++i) {
        const float a = float(i) * 10.0f * 3.14159265f / 180.0f;
        script << R"({"t": )" << i / 60.0 << R"(, "type": "touch", "id": 2, "phase": "moved", "x": )"
               << c.x + r * std::cos(a) << R"(, "y": )" << c.y - r * std::sin(a) << "}\n";
    }
    game.play(script.str(), 0.2);
    EXPECT_NEAR(steer::wheelAngle, -80.0f, 2.0f) << "turned to the right";
    EXPECT_EQ(drag->orbitX, 0.0f) << "steering does not swing the camera";
    EXPECT_EQ(drag->orbitY, 0.0f) << "steering does not swing the camera";
    game.play(R"({"t": 0.0, "type": "touch", "id": 2, "phase": "ended", "x": 0, "y": 0})", 0.05);
}

// The level-end panels' buttons reach the parking manager: Next opens the next level, Retry the same.
TEST(ScreensPlayed, TheFinishAndFailurePanelsLeadOn) {
    Game game;
    Level_Park::selectedLeveL_park = 4;
    ASSERT_TRUE(game.engine->loadSceneNow("Parking"));
    game.play("", 0.3);
    game.closeAd();
    game.at("Canvas/Levelfinish")->SetActive(true);
    game.play(R"({"t": 0.0, "type": "click", "path": "Canvas/Levelfinish/Next"})", 0.3);
    EXPECT_EQ(game.sceneName(), "Parking");
    EXPECT_EQ(Level_Park::selectedLeveL_park, 5);
    game.closeAd();
    game.at("Canvas/Gameover")->SetActive(true);
    game.play(R"({"t": 0.0, "type": "click", "path": "Canvas/Gameover/Restart"})", 0.3);
    EXPECT_EQ(game.sceneName(), "Parking");
    EXPECT_EQ(Level_Park::selectedLeveL_park, 5);
    EXPECT_FALSE(game.at("Canvas/Gameover")->activeInHierarchy()) << "a fresh level";
    game.closeAd();
    game.at("Canvas/Levelfinish")->SetActive(true);
    game.play(R"({"t": 0.0, "type": "click", "path": "Canvas/Levelfinish/LevelSelect"})", 0.3);
    EXPECT_EQ(game.sceneName(), "ParkingSelect");
}

TEST(ScreensPlayed, BackButtonsReturnToTheMenu) {
    for (const char* scene : {"ParkingSelect", "CareerSelect", "CheckpointSelect", "Spare5"}) {
        Game game;
        // The settings that make an in-car panel show its lever and arrows change nothing here.
        game.engine->prefs().SetInt("manuelGear", 1);
        game.engine->prefs().SetInt("control", 2);
        ASSERT_TRUE(game.engine->loadSceneNow(scene));
        GameObject* back = game.at("Canvas/Back");
        ASSERT_NE(back, nullptr) << scene;
        SceneButton* opener = back->GetComponent<SceneButton>();
        ASSERT_NE(opener, nullptr) << scene;
        EXPECT_EQ(opener->buildIndex, 0) << scene << ": the main menu";
        game.play(R"({"t": 0.2, "type": "click", "path": "Canvas/Back"})", 0.6);
        EXPECT_EQ(game.sceneName(), "Menu") << "from " << scene;
    }
}

// Esc (the phone's back key) goes back from every menu panel and from a "coming soon" screen.
TEST(ScreensPlayed, EscapeGoesBackFromEveryPanelAndScreen) {
    struct Case {
        const char* open;   // the main panel's button that opens the panel
        const char* panel;  // the panel Esc leaves
    };
    const Case cases[] = {{"Canvas/MainPanel/Play", "Canvas/ModesPanel"},
                          {"Canvas/MainPanel/Settings", "Canvas/SettingsPanel"},
                          {"Canvas/MainPanel/Rate", "Canvas/RatePanel"},
                          {"Canvas/MainPanel/Quit", "Canvas/QuitPanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Game game;
        ASSERT_TRUE(game.engine->loadSceneNow("Menu"));
        game.play(std::string(R"({"t": 0.1, "type": "click", "path": ")") + c.open + "\"}", 1.5);
        game.closeAd();
        ASSERT_TRUE(game.at(c.panel)->activeInHierarchy());
        game.play(R"({"t": 0.0, "type": "key", "key": "Escape", "down": true}
{"t": 0.1, "type": "key", "key": "Escape", "down": false})",
                  1.5);
        EXPECT_FALSE(game.at(c.panel)->activeInHierarchy()) << "the panel slid away";
        EXPECT_TRUE(game.at("Canvas/MainPanel")->activeInHierarchy()) << "the main panel is back";
        EXPECT_FALSE(Application::quitRequested()) << "Esc on the quit prompt is its No";
    }
    Game game;
    ASSERT_TRUE(game.engine->loadSceneNow("Spare5"));
    game.play(R"({"t": 0.2, "type": "key", "key": "Escape", "down": true})", 0.6);
    EXPECT_EQ(game.sceneName(), "Menu") << "the coming-soon screen goes back to the menu";
}

// The finish panel's bonus through its own button: the video plays, and once it has run its course
// and is closed the level's reward is paid a second time.
TEST(ScreensPlayed, TheBonusButtonPaysTheRewardAgainAfterTheVideo) {
    Game game;
    Level_Park::selectedLeveL_park = 0;
    ASSERT_TRUE(game.engine->loadSceneNow("Parking"));
    game.play("", 3.0);  // the ads load
    game.closeAd();
    GameManager* gm = FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    GameObject* car = game.at("Car_0 (1)");
    const Vector3 spot = GameObject::Find("finish")->transform()->position();
    game.play(std::string(R"js({"t": 0, "type": "set", "path": "Car_0 (1)", "position": [)js") +
                  std::to_string(spot.x) + ", " + std::to_string(car->transform()->position().y) + ", " +
                  std::to_string(spot.z) + "]}",
              2.0);
    ASSERT_TRUE(game.at("Canvas/Levelfinish")->activeInHierarchy());
    const int paid = gm->levelMoney;
    const int before = game.engine->prefs().GetInt("money", 17500);
    game.play(R"({"t": 0, "type": "click", "path": "Canvas/Levelfinish/Bonus"})", 6.0);
    game.play(R"({"t": 0, "type": "click", "path": "AdsOverlay/Rewarded/Close"})", 0.3);
    EXPECT_EQ(game.engine->prefs().GetInt("money", 17500), before + paid);
    EXPECT_EQ(game.at("Canvas/Levelfinish/Money")->GetComponent<Text>()->text, std::to_string(2 * paid));
    EXPECT_FALSE(game.at("Canvas/Levelfinish/Bonus")->GetComponent<Button>()->interactable);
}

}  // namespace
}  // namespace oto
