// Sliders as the garage and the settings use them: the value's range, whole numbers, change events
// from the player and from code, dragging the handle, and the fill and handle following the value.
#include "platform/core/registry.h"
#include "ui_test_support.h"

namespace oto::test {
namespace {

// Builds a slider with a fill and a handle on a canvas, then drives it through setters, finger
// input, automation, wired calls and scene JSON. Tests read the outcome from the slider's value,
// from the anchors and screen rectangles of fill and handle, and from the values collected by the
// change listener. Finger input is queued with calls such as fingerDown and takes effect in the
// next engine.frame(), so a frame runs before each check that depends on it.
class SliderTest : public UiTest {
  protected:
    // A 400 × 40 slider in the middle of the screen: background, fill area with fill, handle area
    // with a 40 × 60 handle. The track (the handle's area) is 360 wide: x 780..1140 on screen.
    void SetUp() override {
        UiTest::SetUp();
        canvas = makeCanvas();
        root = makeElement("Suspension", canvas, {0, 0}, {400, 40});
        slider = root->AddComponent<Slider>();
        Image* bg = makeImage("Background", root, {0, 0}, {0, 0});
        stretch(bg->gameObject(), {0, 0});
        GameObject* fillArea = makeElement("Fill Area", root, {0, 0}, {0, 0});
        // The 40 units taken off the parent's 400 leave 20 free at each end, half the handle's
        // width, so the handle stays inside the slider at both extremes.
        stretch(fillArea, {-40, 0});
        fill = makeImage("Fill", fillArea, {0, 0}, {0, 0})->gameObject();
        stretch(fill, {0, 0});
        GameObject* handleArea = makeElement("Handle Slide Area", root, {0, 0}, {0, 0});
        stretch(handleArea, {-40, 0});
        handle = makeImage("Handle", handleArea, {0, 0}, {40, 60})->gameObject();
        slider->fillRect = rectOf(fill);
        slider->handleRect = rectOf(handle);
        slider->targetGraphic = handle->GetComponent<Image>();
        slider->minValue = 0.05f;
        slider->maxValue = 0.25f;
        // The range is set first, so 0.15 lands exactly in its middle. The silent setter and the
        // listener being added last both leave changes empty when a test starts.
        slider->SetValueWithoutNotify(0.15f);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    // With anchors at the parent's opposite corners, sizeDelta is added to the parent's size:
    // {-40, 0} under a 400 × 40 parent gives 360 × 40, centred by the zero anchoredPosition.
    void stretch(GameObject* go, Vector2 sizeDelta) {
        rectOf(go)->setAnchorMin({0, 0});
        rectOf(go)->setAnchorMax({1, 1});
        rectOf(go)->setSizeDelta(sizeDelta);
        rectOf(go)->setAnchoredPosition({0, 0});
    }
    // t is the fraction of the track from its left end and is not clamped: 0.25 gives x 870, while
    // 2.0 gives 1500, well past the end at 1140.
    static Vector2 trackPoint(float t) { return {780 + 360 * t, 540}; }

    GameObject* canvas = nullptr;
    GameObject* root = nullptr;
    GameObject* fill = nullptr;
    GameObject* handle = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValuesStayInTheRangeAndChangesAreReported) {
    EXPECT_FLOAT_EQ(slider->value(), 0.15f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    // Clamped to 0.25 before it is stored and reported, which is why the repeat below counts as
    // unchanged. Of the four calls only this one and -1, clamped to 0.05, reach the listener; NaN
    // adds no event.
    slider->setValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    slider->setValue(0.25f);  // unchanged: no event
    slider->setValue(-1);
    slider->setValue(std::nanf(""));
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.05f}));
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    // A quarter of the 0.2 wide range above the minimum: 0.05 + 0.25 × 0.2 = 0.1.
    slider->setNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);

    // A range narrowed from code applies to what is read at once.
    slider->maxValue = 0.08f;
    EXPECT_FLOAT_EQ(slider->value(), 0.08f);
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->setValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    slider->maxValue = slider->minValue = 2;
    EXPECT_EQ(slider->normalizedValue(), 0.0f) << "an empty range does not divide by zero";
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    // (0.10 - 0.05) / 0.2 = 0.25, so the fill's right edge and the handle's centre both sit a
    // quarter along the track, at x 870.
    slider->setValue(0.10f);
    EXPECT_NEAR(rectOf(fill)->anchorMax().x, 0.25f, 1e-6f);
    EXPECT_NEAR(rectOf(handle)->anchorMin().x, 0.25f, 1e-6f);
    EXPECT_TRUE(near2(centerOf(handle), trackPoint(0.25f), 1e-3f));
    EXPECT_NEAR(rectOf(fill)->screenRect().xMax(), trackPoint(0.25f).x, 1e-3f);

    slider->direction = Slider::Direction::RightToLeft;
    // The value is 0.75 of the range, but it now counts from the right: 1 - 0.75 = 0.25 from the
    // left. The fill therefore runs from 0.25 to the right end at 1.
    slider->setValue(0.20f);
    EXPECT_NEAR(rectOf(fill)->anchorMin().x, 0.25f, 1e-6f);
    EXPECT_EQ(rectOf(fill)->anchorMax().x, 1.0f);
    EXPECT_TRUE(near2(centerOf(handle), trackPoint(0.25f), 1e-3f));
}

TEST_F(SliderTest, PressingTheTrackJumpsAndDraggingFollowsTheFinger) {
    // x is 1050, clear of the handle, which covers 940 to 980 at the starting value, so this press
    // jumps to 0.05 + 0.75 × 0.2 = 0.20. The 10 units upwards stay within the slider's height and
    // do not affect the value.
    fingerDown(0, trackPoint(0.75f) + Vector2(0, 10));
    engine.frame();
    EXPECT_NEAR(slider->value(), 0.20f, 1e-5f);
    // No threshold for a slider: the first small move already drags.
    fingerMove(0, trackPoint(0.75f) + Vector2(-3.6f, 0));
    engine.frame();
    EXPECT_NEAR(slider->value(), 0.198f, 1e-5f);
    fingerMove(0, trackPoint(2.0f));  // past the end
    engine.frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    fingerUp(0, trackPoint(2.0f));
    engine.frame();
    // The press, the small move and the clamped move each change the value. More events would also
    // pass; only the last one is pinned down.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_FLOAT_EQ(changes.back(), 0.25f);
    EXPECT_EQ(slider->currentState(), Selectable::State::Selected);
}

TEST_F(SliderTest, TheHandleIsDraggedFromWhereItWasTaken) {
    // 12 is less than half the handle's 40 width, so the press hits the handle and not the bare
    // track. Jumping to the finger would give about 0.157 here instead of 0.15.
    const Vector2 grip = centerOf(handle) + Vector2(12, 0);  // a little right of the handle's centre
    fingerDown(1, grip);
    engine.frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.15f) << "taking the handle does not move it";
    EXPECT_TRUE(changes.empty());
    fingerMove(1, grip + Vector2(36, 0));  // a tenth of the track
    engine.frame();
    // The 12 unit grip offset is kept through the drag, so only the movement counts: 36 / 360 ×
    // 0.2 = 0.02 on top of 0.15.
    EXPECT_NEAR(slider->value(), 0.17f, 1e-5f);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePlayer) {
    slider->interactable = false;
    fingerDown(0, trackPoint(0.9f));
    engine.frame();
    fingerMove(0, trackPoint(0.1f));
    engine.frame();
    fingerUp(0, trackPoint(0.1f));
    engine.frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.15f);
    EXPECT_FALSE(engine.automation().setSlider(*root, 0.2f)) << "a script cannot do what a player cannot";
    slider->interactable = true;
    // The argument is a value in the slider's own range, not a fraction of it: a fraction of 0.2
    // would have given 0.09.
    EXPECT_TRUE(engine.automation().setSlider(*root, 0.2f));
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    EXPECT_FALSE(engine.automation().setSlider(*canvas, 0.2f)) << "not a slider";
}

// A component whose handlers a scene wires to the slider, with and without the slider's value.
class SuspensionMenu : public Component {
  public:
    int plainCalls = 0;
    // Starts outside the slider's range, so a SetFront call that never came cannot pass for a
    // delivered value.
    float lastValue = -1;
    void Slider_Left() { ++plainCalls; }
    void SetFront(float v) { lastValue = v; }
};

TEST_F(SliderTest, WiredCallsGetTheValueWhenTheirMethodTakesOne) {
    // Registers the type only when its name is still absent, so repeating the test in one process
    // does not register it twice.
    if (!Registry::get().has("SuspensionMenu"))
        Registry::get()
            .component<SuspensionMenu>("SuspensionMenu")
            .method("Slider_Left", &SuspensionMenu::Slider_Left)
            .method("SetFront", &SuspensionMenu::SetFront);
    auto* menu = canvas->AddComponent<SuspensionMenu>();
    // The calls run in list order. A null argument passes the slider's value to SetFront, so 0.07
    // arrives first and the last entry then overwrites it with 0.5; removing that entry lets 0.09
    // show below.
    slider->onValueChangedCalls = {
        {canvas, "SuspensionMenu", "Slider_Left", nullptr},
        {canvas, "SuspensionMenu", "SetFront", nullptr},
        {canvas, "SuspensionMenu", "SetFront", 0.5},  // its own argument wins
    };
    slider->setValue(0.07f);
    EXPECT_EQ(menu->plainCalls, 1);
    EXPECT_FLOAT_EQ(menu->lastValue, 0.5f);
    slider->onValueChangedCalls.pop_back();
    slider->setValue(0.09f);
    EXPECT_EQ(menu->plainCalls, 2);
    EXPECT_FLOAT_EQ(menu->lastValue, 0.09f);
}

TEST_F(SliderTest, ASceneFileSetsTheSliderWithoutFiringIt) {
    const Json scene = Json::parse(R"({"objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
       "children": [
         {"name": "Volume", "transform": {"type": "RectTransform", "sizeDelta": [400, 40]},
          "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5,
                          "fillRect": "Canvas/Volume/Fill", "direction": "BottomToTop", "interactable": true}],
          "children": [{"name": "Fill", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}
       ]}
    ]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "volume.json"));
    Slider* s = engine.find("Canvas/Volume")->GetComponent<Slider>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    EXPECT_EQ(s->direction, Slider::Direction::BottomToTop);
    // Nothing sets the value after loading, so this anchor comes from the load itself. BottomToTop
    // moves the fill along y, and 0.5 in a range of 0 to 1 puts its top edge halfway.
    EXPECT_EQ(rectOf(engine.find("Canvas/Volume/Fill"))->anchorMax().y, 0.5f) << "visuals set when it wakes";

    const Json bad = Json::parse(
        R"({"objects": [{"name": "S", "components": [{"type": "Slider", "direction": "Sideways"}]}]})");
    expectErrors();
    EXPECT_FALSE(engine.loadSceneFromJson(bad, "bad_slider.json"));
    EXPECT_TRUE(Log::contains("Sideways", LogLevel::Error));
    EXPECT_TRUE(Log::contains("LeftToRight", LogLevel::Error)) << "the message lists the choices";
}

}  // namespace
}  // namespace oto::test
