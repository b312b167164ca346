// Esc presses a panel's back button only when a finger could tap it now: shown, interactable and not
// covered by anything at its centre.
#include <gtest/gtest.h>

#include <functional>

#include "game/level_flow/back_key.h"
#include "game/level_flow/level_buttons.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace oto {
namespace {

using Json = nlohmann::json;

// A panel with a back button in its top left corner and, after it, a cover over the whole screen
// (a panel sliding in, the loading panel), hidden to begin with.
const char* kScreen = R"({"name": "Screen", "objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
   "children": [
     {"name": "Panel", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                     "sizeDelta": [0, 0]},
      "children": [
        {"name": "Back", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                       "pivot": [0, 1], "anchoredPosition": [40, -40], "sizeDelta": [130, 130]},
         "components": [{"type": "Image"}, {"type": "BackKey"}, {"type": "Button"}],
         "children": [{"name": "Icon", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]},
     {"name": "Cover", "active": false,
      "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image"}]}]}
]})";

// One arrangement of the screen and the number of clicks that a single Escape press must produce
// under it.
struct Case {
    const char* what;
    std::function<void(Engine&)> arrange;
    int presses;
};

// Each case differs from the first in one condition, so a wrong count points to the condition
// named in the trace. The first case expects 1, which shows that the key does reach the button in
// this scene.
TEST(BackKey, EscapePressesTheBackButtonOnlyWhenItCouldBeTapped) {
    const Case cases[] = {
        {"shown and free", [](Engine&) {}, 1},
        {"covered by a later panel", [](Engine& e) { e.find("Canvas/Cover", true)->SetActive(true); }, 0},
        {"not interactable",
         [](Engine& e) { e.find("Canvas/Panel/Back")->GetComponent<Button>()->interactable = false; }, 0},
        {"its panel hidden", [](Engine& e) { e.find("Canvas/Panel")->SetActive(false); }, 0},
        {"slid off the screen",
         [](Engine& e) {
             // Back is anchored to the panel's left edge, so it moves with it. Its centre lies 40
             // + 130 / 2 = 105 from that edge, and the shift puts it at -2395, left of the screen,
             // while the button stays active and interactable.
             dynamic_cast<RectTransform*>(e.find("Canvas/Panel")->transform())
                 ->setAnchoredPosition({-2500, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine per case keeps a hidden panel or a disabled button from carrying over into
        // the next one.
        Engine engine;
        installEngineSystems(engine);
        // The scene text names its components by type, so the types are registered before it is
        // loaded.
        registerUiTypes();
        registerLevelFlowTypes();
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kScreen), "screen.json"));
        engine.frame();
        int presses = 0;
        engine.find("Canvas/Panel/Back", true)->GetComponent<Button>()->onClick.AddListener([&] {
            ++presses;
        });
        // The change is made to a scene that has already run a frame, as when a panel opens during
        // play.
        c.arrange(engine);
        engine.frame();
        engine.frame();
        EXPECT_EQ(presses, 0) << "nothing without the key";
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = KeyCode::Escape;
        // No matching release is pushed, so the key stays down through the three frames below and
        // a press repeated per frame would count more than once.
        e.down = true;
        inputSystem().push(e);
        engine.runFrames(3);
        EXPECT_EQ(presses, c.presses) << "once per key press, however long it is held";
    }
}

}  // namespace
}  // namespace oto
