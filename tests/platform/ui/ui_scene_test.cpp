// A driving HUD loaded from a scene file: every UI component and its fields through the loader,
// clones and the runner's dump; pedals wired to press and release; the runner's automation hooks.
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "ui_test_support.h"

namespace oto::test {
namespace {

// Stands in for the in-car panel: the pedal's press and release handlers.
class PanelStub : public Component {
  public:
    // Static, so the value outlives the component and the fixture; SetUp puts it back to 0 before
    // each test.
    static inline int gaz = 0;
    int toggles = 0;
    std::string plate;
    void Gaz() { gaz = 1; }
    void Gaz_Cek() { gaz = 0; }
    // On and off add different amounts so that one sum tells them apart: 101 means one of each,
    // while two "on" calls would give 2. The order of the calls is not recorded.
    void ManuelGear(bool on) { toggles += on ? 1 : 100; }
    void PlakaField(const std::string& text) { plate = text; }
};

// Wired calls refer to their target by object path, component type name and method name, and
// fields such as "graphic" hold a path from the root. Renaming an object here therefore means
// changing those strings and the paths used in the tests.
const char* kHud = R"({"objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
                  {"type": "PanelStub"}],
   "children": [
     {"name": "Gas", "transform": {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                    "anchoredPosition": [-40, 40], "sizeDelta": [160, 240]},
      "components": [{"type": "Image", "color": "#ffffffcc"},
                     {"type": "Button", "transition": "ColorTint",
                      "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
                      "onPressCalls": [{"target": "Canvas", "component": "PanelStub", "method": "Gaz"}],
                      "onReleaseCalls": [{"target": "Canvas", "component": "PanelStub", "method": "Gaz_Cek"}]}]},
     {"name": "Gear", "transform": {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [120, 120]},
      "components": [{"type": "Image"},
                     {"type": "Toggle", "isOn": false, "graphic": "Canvas/Gear/Tick",
                      "onValueChangedCalls": [{"target": "Canvas", "component": "PanelStub", "method": "ManuelGear"}]}],
      "children": [{"name": "Tick", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]},
     {"name": "Plate", "transform": {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [500, 80]},
      "components": [{"type": "Image"},
                     {"type": "InputField", "characterLimit": 10, "text": "MELU GAMES", "textComponent": "Canvas/Plate/Text",
                      "lineType": "SingleLine",
                      "onEndEditCalls": [{"target": "Canvas", "component": "PanelStub", "method": "PlakaField"}]}],
      "children": [{"name": "Text", "transform": {"type": "RectTransform"},
                    "components": [{"type": "Text", "raycastTarget": false, "fontSize": 36}]}]},
     {"name": "Drag", "transform": {"type": "RectTransform", "anchorMin": [0.3, 0.3], "anchorMax": [0.7, 0.7], "sizeDelta": [0, 0]},
      "components": [{"type": "RawImage", "color": [1, 1, 1, 0]}, {"type": "EventTrigger"},
                     {"type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}]},
     {"name": "TimeBar", "transform": {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                        "anchoredPosition": [0, -40], "sizeDelta": [600, 30]},
      "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 1}]}
   ]},
  {"name": "Sun"}
]})";

class UiSceneTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The registry outlives a single fixture, so later tests in the same process find the stub
        // already there and skip this. It has to come before the load below, because the scene
        // names PanelStub and its methods as strings.
        if (!Registry::get().has("PanelStub"))
            Registry::get()
                .component<PanelStub>("PanelStub")
                .method("Gaz", &PanelStub::Gaz)
                .method("Gaz_Cek", &PanelStub::Gaz_Cek)
                .method("ManuelGear", &PanelStub::ManuelGear)
                .method("PlakaField", &PanelStub::PlakaField);
        PanelStub::gaz = 0;
        // A fatal assertion here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs with a null panel.
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kHud), "hud.json"));
        panel = engine.find("Canvas")->GetComponent<PanelStub>();
    }
    // Points into the loaded scene, whose objects belong to the engine; the fixture does not own
    // it.
    PanelStub* panel = nullptr;
};

TEST_F(UiSceneTest, ThePedalIsWiredToPressAndRelease) {
    GameObject* gas = engine.find("Canvas/Gas");
    const Vector2 at = *engine.automation().screenCenter(*gas);
    // The pivot is the bottom right corner, set 40 units in from the screen's corner. The 160 by
    // 240 pedal therefore spans x 1720 to 1880 and y 40 to 280, with its centre at (1800, 160).
    EXPECT_TRUE(near2(at, {1920 - 40 - 80, 40 + 120}));
    // The touch is only queued here; the handler runs in the frame that follows, so the checks
    // must come after it.
    fingerDown(0, at);
    engine.frame();
    EXPECT_EQ(PanelStub::gaz, 1);
    EXPECT_EQ(gas->GetComponent<Image>()->stateTint(), Color(0.5f, 0.5f, 0.5f, 1));
    // The colour's alpha byte cc is 204, and 204 / 255 = 0.8. The pressed tint has alpha 1, so it
    // darkens the image without changing its transparency.
    EXPECT_FLOAT_EQ(gas->GetComponent<Image>()->drawColor().a, 0.8f);
    // Another finger drags on the drag area at the same time.
    fingerDown(1, {960, 540});
    // The drag area's anchors run from 0.3 to 0.7 of the screen, so it covers x 576 to 1344 and y
    // 324 to 756. Both points of this finger lie inside it and clear of the pedal, which must stay
    // pressed by finger 0.
    fingerMove(1, {990, 540});
    engine.frame();
    EXPECT_EQ(PanelStub::gaz, 1);
    fingerUp(0, at);
    engine.frame();
    EXPECT_EQ(PanelStub::gaz, 0);
}

TEST_F(UiSceneTest, TogglesAndFieldsHandTheirValueToWiredMethods) {
    GameObject* gear = engine.find("Canvas/Gear");
    EXPECT_EQ(engine.find("Canvas/Gear/Tick")->GetComponent<Image>()->fadeAlpha(), 0.0f) << "off when loaded";
    // Each click runs a frame of its own, so the toggle changes twice rather than receiving both
    // clicks together.
    clickAt(*engine.automation().screenCenter(*gear));
    clickAt(*engine.automation().screenCenter(*gear));
    EXPECT_EQ(panel->toggles, 101) << "on, then off";

    GameObject* plate = engine.find("Canvas/Plate");
    // The field's initial text reaches its text component on loading. It is ten characters long,
    // exactly the character limit, so nothing is cut.
    EXPECT_EQ(engine.find("Canvas/Plate/Text")->GetComponent<Text>()->text, "MELU GAMES");
    // No frame is run before the next check, so typeText must have finished the edit and made the
    // wired call by the time it returns. The typed text replaces the old one instead of being
    // appended to it.
    ASSERT_TRUE(engine.automation().typeText(*plate, "34 TEP 34"));
    EXPECT_EQ(panel->plate, "34 TEP 34");
}

TEST_F(UiSceneTest, ScreenCentresForTheRunner) {
    EXPECT_FALSE(engine.automation().screenCenter(*engine.find("Sun")).has_value()) << "not a UI element";
    GameObject* bar = engine.find("Canvas/TimeBar");
    // Anchored to the top edge, its centre (the pivot) 40 units below it.
    EXPECT_TRUE(near2(*engine.automation().screenCenter(*bar), {960, 1080 - 40}));
    // 1280 by 720 is two thirds of the reference resolution on both axes, so the canvas scale is
    // 2/3 whatever the width and height weighting. The 40 unit offset becomes 26.67 pixels and the
    // centre lands at y 693.33.
    engine.setScreenSize(1280, 720);
    EXPECT_TRUE(near2(*engine.automation().screenCenter(*bar), {640, 720 - 40 * 2.0f / 3.0f}, 1e-3f));
}

TEST_F(UiSceneTest, ClonesAndDumpsCarryEveryUiField) {
    GameObject* canvas = engine.find("Canvas");
    // Moves the value away from the 1 in the scene text, so the checks on the clone and the dump
    // show that live state is carried, not the loaded default.
    engine.find("Canvas/TimeBar")->GetComponent<Image>()->setFillAmount(0.4f);
    GameObject* copy = Instantiate(canvas);
    ASSERT_NE(copy, nullptr);
    // Looked up from the copy's own transform, because a path starting at "Canvas" could just as
    // well lead to the original.
    Button* gas = copy->transform()->Find("Gas")->gameObject()->GetComponent<Button>();
    ASSERT_NE(gas, nullptr);
    ASSERT_EQ(gas->onPressCalls.size(), 1u);
    EXPECT_EQ(gas->onPressCalls[0].method, "Gaz");
    EXPECT_EQ(gas->colors.pressedColor, Color(0.5f, 0.5f, 0.5f, 1));
    auto* gasRect = dynamic_cast<RectTransform*>(gas->transform());
    EXPECT_EQ(gasRect->anchoredPosition(), Vector2(-40, 40));
    EXPECT_EQ(gasRect->anchorMin(), Vector2(1, 0));
    Image* bar = copy->transform()->Find("TimeBar")->gameObject()->GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    EXPECT_EQ(bar->type, Image::Type::Filled);
    Toggle* gear = copy->transform()->Find("Gear")->gameObject()->GetComponent<Toggle>();
    EXPECT_FALSE(gear->isOn());
    // Compares pointers, not contents: a reference copied as it stands would still point to the
    // original's Tick, and toggling the clone would fade the wrong image.
    EXPECT_EQ(gear->graphic.get(), copy->transform()->Find("Gear/Tick")->gameObject()->GetComponent<Image>())
        << "references inside the clone point into the clone";
    InputField* plate = copy->transform()->Find("Plate")->gameObject()->GetComponent<InputField>();
    EXPECT_EQ(plate->text(), "MELU GAMES");
    EXPECT_EQ(plate->characterLimit, 10);

    const Json dump = SceneLoader::dumpComponents(*engine.find("Canvas/TimeBar"));
    ASSERT_TRUE(dump.is_array());
    // Without these flags the loop would pass on a dump that lacks either component, since the
    // checks inside it would not run.
    bool sawRect = false, sawImage = false;
    for (const Json& c : dump) {
        if (c["type"] == "RectTransform") {
            sawRect = true;
            EXPECT_EQ(c["fields"]["anchoredPosition"], Json::array({0, -40}));
        }
        if (c["type"] == "Image") {
            sawImage = true;
            EXPECT_EQ(c["fields"]["imageType"], "Filled");
            EXPECT_FLOAT_EQ(c["fields"]["fillAmount"].get<float>(), 0.4f);
        }
    }
    EXPECT_TRUE(sawRect && sawImage);
}

TEST_F(UiSceneTest, EveryUiTypeIsRegistered) {
    for (const char* name : {"RectTransform", "Canvas", "CanvasGroup", "Image", "RawImage", "Text", "Button",
                             "Toggle", "Slider", "InputField", "EventTrigger"}) {
        const TypeInfo* info = Registry::get().find(name);
        // A fatal assertion, because info is dereferenced on the next line.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->create) << name << " can be put in a scene";
    }
    EXPECT_TRUE(Registry::get().find("RectTransform")->isTransform);
    // Looks for a field declared on the base type, which a derived type must offer for scenes and
    // dumps to reach it.
    EXPECT_NE(Registry::get().find("RectTransform")->findField("position"), nullptr)
        << "the Transform's fields too";
    EXPECT_NE(Registry::get().find("Button")->findField("interactable"), nullptr)
        << "the Selectable's fields too";
    EXPECT_NE(Registry::get().find("Rect"), nullptr);
    EXPECT_NE(Registry::get().find("ColorBlock"), nullptr);
    // SetUp has already registered the types, so this is a repeat. A field appended to the list a
    // second time but not to its index would make the two sizes below differ.
    registerUiTypes();  // again: nothing changes
    EXPECT_EQ(Registry::get().find("Image")->fields.size(), Registry::get().find("Image")->fieldIndex.size());
}

}  // namespace
}  // namespace oto::test
