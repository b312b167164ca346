// Presses, releases and clicks: who gets a pointer, when a click counts, held controls, several
// fingers at once, and listeners changing while they run.
#include "ui_test_support.h"

namespace oto::test {
namespace {

// Each test puts buttons on one canvas, sends raw finger or mouse events, runs frames, and
// compares the counters that watch() hooked to each button's events. Events take effect when a
// frame runs, so those sent before the same engine.frame() are handled together.
class PointerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = makeCanvas();
    }
    // Counts clicks, presses and releases of a button.
    struct Counts {
        int clicks = 0, presses = 0, releases = 0;
    };
    // Call this before sending events, since earlier ones are not counted. The returned reference
    // stays good while the fixture lives, however many buttons are watched.
    Counts& watch(Button* b) {
        auto& c = m_counts.emplace_back(std::make_unique<Counts>());
        // The listeners hold the address of the Counts itself. Capturing `c` would leave them
        // pointing into the vector, whose elements move when it grows.
        Counts* raw = c.get();
        b->onClick.AddListener([raw] { ++raw->clicks; });
        b->onPress.AddListener([raw] { ++raw->presses; });
        b->onRelease.AddListener([raw] { ++raw->releases; });
        return *raw;
    }
    GameObject* canvas = nullptr;

  private:
    // Owns the counters outside the test body, because the listeners may run after the body's
    // local variables are gone.
    std::vector<std::unique_ptr<Counts>> m_counts;
};

// Each case: where the pointer goes down and where it comes up, relative to two buttons side by side,
// and what the first button sees.
TEST_F(PointerTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    // Positions are indexes into the `at` array below, and the expected counts are for button A.
    struct Case {
        const char* name;
        int downOn;  // 0 = button A, 1 = button B, 2 = empty screen
        int upOn;
        bool aInteractable;
        // Applied after the press has been handled and before the pointer moves or lifts.
        bool aInteractableAtRelease;
        int clicks, presses, releases;
    };
    // Press and release come in pairs wherever the pointer lifts, even when the button was locked
    // meanwhile, so a held control cannot stick. The click is stricter: sliding from A to B gives
    // A one press, one release and no click, and B gets nothing.
    const Case cases[] = {
        {"down and up on A", 0, 0, true, true, 1, 1, 1},
        {"down on A, slide off to B", 0, 1, true, true, 0, 1, 1},
        {"down on A, lift over empty screen", 0, 2, true, true, 0, 1, 1},
        {"down on B, slide onto A", 1, 0, true, true, 0, 0, 0},
        {"down on empty screen, lift on A", 2, 0, true, true, 0, 0, 0},
        {"A not interactable", 0, 0, false, false, 0, 0, 0},
        {"A made not interactable while held", 0, 0, true, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* a = makeButton("A", canvas, {-300, 0});
        Button* b = makeButton("B", canvas, {300, 0});
        // The buttons' centres are at (660, 540) and (1260, 540); (50, 1000) is far from both.
        const Vector2 at[] = {centerOf(a), centerOf(b), {50, 1000}};
        Counts& ca = watch(a);
        Counts& cb = watch(b);
        a->interactable = c.aInteractable;
        fingerDown(0, at[c.downOn]);
        // The press needs its own frame; otherwise the change of `interactable` below would
        // already apply to it.
        engine.frame();
        a->interactable = c.aInteractableAtRelease;
        fingerMove(0, at[c.upOn]);
        engine.frame();
        fingerUp(0, at[c.upOn]);
        engine.frame();
        EXPECT_EQ(ca.clicks, c.clicks);
        EXPECT_EQ(ca.presses, c.presses);
        EXPECT_EQ(ca.releases, c.releases);
        // B clicks only if both ends of the gesture are on it. No row does that now, so 0 is
        // expected throughout, but a new row would be judged correctly.
        EXPECT_EQ(cb.clicks, c.downOn == 1 && c.upOn == 1 ? 1 : 0);
        // Every row uses finger 0, so a pointer left down here would spoil the next one.
        EXPECT_TRUE(eventSystem().pointersDown().empty());
        // The next row places new buttons at the same spots, so these must be gone, with a frame
        // run, before it starts.
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        engine.frame();
    }
}

TEST_F(PointerTest, PressAndReleaseInOneFrameStillClick) {
    Button* a = makeButton("A", canvas, {0, 0});
    Counts& c = watch(a);
    // clickAt runs the frame itself, which is why the counts can be read straight after it.
    clickAt(centerOf(a));
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(c.presses, 1);
    EXPECT_EQ(c.releases, 1);
}

TEST_F(PointerTest, TheTopmostRaycastTargetTakesThePointer) {
    Button* under = makeButton("Under", canvas, {0, 0});
    Button* over = makeButton("Over", canvas, {50, 0});  // later sibling: drawn over `under`
    Counts& cu = watch(under);
    Counts& co = watch(over);
    // 60 to the right of `under` is 10 to the right of `over`, so the point lies on both buttons.
    const Vector2 overlap = centerOf(under) + Vector2(60, 0);
    clickAt(overlap);
    EXPECT_EQ(co.clicks, 1);
    EXPECT_EQ(cu.clicks, 0);

    // A graphic that is not a raycast target lets the pointer through.
    over->GetComponent<Image>()->raycastTarget = false;
    clickAt(overlap);
    EXPECT_EQ(cu.clicks, 1);

    // A label inside a button presses the button.
    over->GetComponent<Image>()->raycastTarget = true;
    // The label has no Button of its own; the press has to climb to the parent that has one.
    GameObject* label = makeElement("Label", over->gameObject(), {0, 0}, {100, 40});
    label->AddComponent<Text>()->text = "GO";
    clickAt(centerOf(label));
    EXPECT_EQ(co.clicks, 2);

    // A non-interactable button on top still takes the press: the one below gets nothing.
    over->interactable = false;
    // `under` keeps the single click it got while `over` let the pointer through.
    clickAt(overlap);
    EXPECT_EQ(co.clicks, 2);
    EXPECT_EQ(cu.clicks, 1);
}

TEST_F(PointerTest, ElementsUnderAnInactiveParentDoNotReact) {
    Button* behind = makeButton("Behind", canvas, {0, 0});
    // The panel has no graphic, so only the button in it can cover `behind`. As a later sibling it
    // lies on top.
    GameObject* panel = makeElement("Panel", canvas, {0, 0}, {600, 600});
    Button* front = makeButton("Front", panel, {0, 0});
    Counts& cb = watch(behind);
    Counts& cf = watch(front);
    panel->SetActive(false);
    clickAt(centerOf(behind));
    EXPECT_EQ(cf.clicks, 0);
    EXPECT_EQ(cb.clicks, 1) << "the hidden panel's button is not hit at all";
    panel->SetActive(true);
    clickAt(centerOf(behind));
    EXPECT_EQ(cf.clicks, 1);
    EXPECT_EQ(cb.clicks, 1);
    // A disabled graphic is not hit either; a disabled button is not pressed.
    front->setEnabled(false);
    clickAt(centerOf(front));
    EXPECT_EQ(cf.clicks, 1);
    EXPECT_EQ(cb.clicks, 1) << "the front image still covers it";
}

TEST_F(PointerTest, CanvasGroupsLockOrLetThroughAWholePanel) {
    Button* behind = makeButton("Behind", canvas, {0, 0});
    GameObject* panel = makeElement("Panel", canvas, {0, 0}, {600, 600});
    Button* front = makeButton("Front", panel, {0, 0});
    // The group sits on the panel but governs the button below it, whose own settings are never
    // touched here.
    auto* group = panel->AddComponent<CanvasGroup>();
    Counts& cb = watch(behind);
    Counts& cf = watch(front);

    // `interactable` and `blocksRaycasts` are separate: the first locks the controls while they
    // still cover what is behind, the second decides whether the pointer hits them at all.
    group->interactable = false;
    clickAt(centerOf(front));
    EXPECT_EQ(cf.clicks, 0);
    EXPECT_EQ(cb.clicks, 0) << "still blocks";
    // State and tint are read after a further frame with the group locked.
    engine.frame();
    EXPECT_EQ(front->currentState(), Selectable::State::Disabled);
    EXPECT_EQ(front->GetComponent<Image>()->stateTint(), front->colors.disabledColor);

    group->interactable = true;
    group->blocksRaycasts = false;
    clickAt(centerOf(front));
    EXPECT_EQ(cf.clicks, 0);
    EXPECT_EQ(cb.clicks, 1) << "the pointer goes through the panel";

    group->blocksRaycasts = true;
    // The group's alpha reaches the drawn colour of the graphics under it, giving 0.5 here.
    group->alpha = 0.5f;
    std::vector<UiDrawItem> items = eventSystem().drawList();
    // The list runs from back to front, and the panel adds no item as it has no graphic: `behind`
    // is item 0, `front` item 1.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].graphic->gameObject(), front->gameObject());
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
}

TEST_F(PointerTest, CanvasesStackBySortOrderThenHierarchy) {
    GameObject* top = makeCanvas("Top", 5);
    GameObject* middle = makeCanvas("Middle", 0);  // after `canvas` in the hierarchy, same order
    Button* a = makeButton("A", canvas, {0, 0});
    Button* b = makeButton("B", middle, {0, 0});
    Button* c = makeButton("C", top, {0, 0});
    Counts& ca = watch(a);
    Counts& cb = watch(b);
    Counts& cc = watch(c);
    // The middle of the 1920 by 1080 screen, where all three buttons lie on top of each other.
    // Each click below can reach only the topmost one.
    clickAt({960, 540});
    EXPECT_EQ(cc.clicks, 1);
    // `top` falls from 5 to -1, below the two canvases at 0. Between those the later one in the
    // hierarchy wins, so B is hit.
    top->GetComponent<Canvas>()->sortOrder = -1;
    clickAt({960, 540});
    EXPECT_EQ(cb.clicks, 1);
    middle->SetActive(false);
    clickAt({960, 540});
    EXPECT_EQ(ca.clicks, 1);
    EXPECT_EQ(cc.clicks, 1);
    // Bottom to top: -1 comes before 0. The inactive `middle` is left out.
    std::vector<Canvas*> order = eventSystem().rootCanvases();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->gameObject(), top);
    EXPECT_EQ(order[1]->gameObject(), canvas);
}

TEST_F(PointerTest, TwoFingersWorkAtOnce) {
    // Gas held with one finger while another presses brake, lets go, and taps a button.
    Button* gas = makeButton("Gas", canvas, {700, -350});
    Button* brake = makeButton("Brake", canvas, {450, -350});
    Button* horn = makeButton("Horn", canvas, {-700, 350});
    Counts& g = watch(gas);
    Counts& br = watch(brake);
    Counts& h = watch(horn);
    fingerDown(0, centerOf(gas));
    engine.frame();
    EXPECT_EQ(g.presses, 1);
    EXPECT_TRUE(gas->isHeld());
    fingerDown(1, centerOf(brake));
    engine.frame();
    EXPECT_TRUE(brake->isHeld());
    EXPECT_TRUE(gas->isHeld());
    // Three events from two fingers in one frame: the brake is let go, and a third finger presses
    // and lifts on the horn. Each pointer keeps its own press, so none of this touches finger 0.
    fingerUp(1, centerOf(brake));
    fingerDown(2, centerOf(horn));
    fingerUp(2, centerOf(horn));
    engine.frame();
    EXPECT_EQ(br.releases, 1);
    EXPECT_EQ(br.clicks, 1);
    EXPECT_EQ(h.clicks, 1);
    EXPECT_TRUE(gas->isHeld()) << "the first finger still holds the gas";
    EXPECT_EQ(g.releases, 0);
    EXPECT_EQ(gas->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(gas->GetComponent<Image>()->stateTint(), gas->colors.pressedColor);
    // Only fingers that are still down are listed; 1 and 2 have left.
    EXPECT_EQ(eventSystem().pointersDown(), std::vector<int>{0});
    fingerUp(0, centerOf(gas));
    engine.frame();
    EXPECT_EQ(g.releases, 1);
    EXPECT_EQ(g.clicks, 1);
}

TEST_F(PointerTest, AHeldButtonPressesOnceForSeveralFingersAndReleasesWithTheLast) {
    Button* gas = makeButton("Gas", canvas, {0, 0});
    Counts& g = watch(gas);
    fingerDown(0, centerOf(gas));
    // 30 to the side is still on the same button, so this finger joins a press that has already
    // begun and fires no second one.
    fingerDown(1, centerOf(gas) + Vector2(30, 0));
    engine.frame();
    EXPECT_EQ(g.presses, 1);
    // This finger lifts on the button and earns the click, but the release waits because finger 1
    // still holds on.
    fingerUp(0, centerOf(gas));
    engine.frame();
    EXPECT_EQ(g.releases, 0);
    EXPECT_TRUE(gas->isHeld());
    // The finger slides off the pedal before lifting: the release still comes.
    fingerMove(1, {10, 10});
    engine.frame();
    fingerUp(1, {10, 10});
    engine.frame();
    EXPECT_EQ(g.releases, 1);
    EXPECT_EQ(g.clicks, 1) << "only the finger that lifted on the button clicks";
}

TEST_F(PointerTest, ACancelledTouchReleasesWithoutAClick) {
    Button* b = makeButton("B", canvas, {0, 0});
    Counts& c = watch(b);
    // Any touch id will do; fingers need not be numbered from 0.
    fingerDown(4, centerOf(b));
    engine.frame();
    // Cancelled right on the button, where an ordinary lift would have clicked.
    touch(4, TouchPhase::Canceled, centerOf(b));
    engine.frame();
    EXPECT_EQ(c.presses, 1);
    EXPECT_EQ(c.releases, 1);
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerTest, AButtonHiddenWhileHeldGetsNoRelease) {
    // The pedal's release handler cannot run on an inactive object; the held flag it set stays set
    // until the game clears it, and the button starts fresh when shown again.
    Button* gas = makeButton("Gas", canvas, {0, 0});
    Counts& g = watch(gas);
    fingerDown(0, centerOf(gas));
    engine.frame();
    gas->gameObject()->SetActive(false);
    // The finger lifts while the button is inactive, so the lift is used up and cannot reach the
    // button once it is shown again.
    fingerUp(0, centerOf(gas));
    engine.frame();
    EXPECT_EQ(g.presses, 1);
    EXPECT_EQ(g.releases, 0);
    gas->gameObject()->SetActive(true);
    // Checked before another frame runs: the old press is already forgotten.
    EXPECT_FALSE(gas->isHeld());
    clickAt(centerOf(gas));
    // Two presses but one release: the hidden press never got its own, and the click after showing
    // adds one of each.
    EXPECT_EQ(g.presses, 2);
    EXPECT_EQ(g.releases, 1);
}

TEST_F(PointerTest, TheMouseIsOnePointerBesideTheFingers) {
    Button* a = makeButton("A", canvas, {-300, 0});
    Button* b = makeButton("B", canvas, {300, 0});
    Counts& ca = watch(a);
    Counts& cb = watch(b);
    mouseButton(true, centerOf(a));
    fingerDown(0, centerOf(b));
    engine.frame();
    EXPECT_TRUE(a->isHeld());
    EXPECT_TRUE(b->isHeld());
    // The mouse has pointer id -1, which cannot clash with finger ids from 0 up. The assertion
    // guards the dereference on the next line.
    ASSERT_NE(eventSystem().pointer(-1), nullptr);
    EXPECT_EQ(eventSystem().pointer(-1)->pointerPress, a->gameObject());
    // Other mouse buttons do nothing in the UI.
    InputEvent right;
    // A release of mouse button 1 over A, while A is held by the main button; it must not end that
    // press.
    right.kind = InputEvent::Kind::Mouse;
    right.id = 1;
    right.down = false;
    right.position = centerOf(a);
    push(right);
    engine.frame();
    EXPECT_TRUE(a->isHeld());
    mouseButton(false, centerOf(a));
    fingerUp(0, centerOf(b));
    engine.frame();
    EXPECT_EQ(ca.clicks, 1);
    EXPECT_EQ(cb.clicks, 1);
}

TEST_F(PointerTest, WiredCallsRunBeforeRunTimeListeners) {
    // A scene-wired call into a registered component, then a listener added in code.
    const Json scene = Json::parse(R"({"objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
       "children": [
         {"name": "Btn", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
          "components": [{"type": "Image"},
                         {"type": "Button",
                          "onClickCalls": [{"target": "Canvas/Btn", "component": "Image", "method": "Nope"}],
                          "onPressCalls": [], "onReleaseCalls": []}]}
       ]}
    ]})");
    // The wired call names a method that does not exist. Loading still succeeds and keeps the
    // call, and the error appears only when the button is clicked.
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "wired.json"));
    Button* b = engine.find("Canvas/Btn")->GetComponent<Button>();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->onClickCalls.size(), 1u);
    std::vector<std::string> order;
    // The listener looks in the log at the moment it runs: if the error for "Nope" is already
    // there, the wired call went first.
    b->onClick.AddListener(
        [&] { order.push_back(Log::contains("Nope", LogLevel::Error) ? "after call" : "before"); });
    // Must come before the click, which logs the error on purpose.
    expectErrors();
    clickAt(centerOf(b));
    EXPECT_EQ(order, std::vector<std::string>{"after call"})
        << "the wired call (an unknown method) logged first";
}

TEST_F(PointerTest, ListenersAddedAndRemovedAtRunTime) {
    Button* b = makeButton("Level", canvas, {0, 0});
    std::vector<std::string> calls;
    // Declared ahead of the listener, which captures it by reference. The id is assigned once
    // AddListener returns, well before any click reads it.
    int selfRemoving = 0;
    const int first = b->onClick.AddListener([&] { calls.push_back("first"); });
    // Changes the list while the list is being run. Its own removal must not make the pass skip
    // "last", and the listener it adds waits for the next click.
    selfRemoving = b->onClick.AddListener([&] {
        calls.push_back("once");
        b->onClick.RemoveListener(selfRemoving);
        b->onClick.AddListener([&] { calls.push_back("added while running"); });
    });
    b->onClick.AddListener([&] { calls.push_back("last"); });
    clickAt(centerOf(b));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "once", "last"}));
    calls.clear();
    EXPECT_TRUE(b->onClick.RemoveListener(first));
    // The id was removed just above, so a second removal reports false and changes nothing.
    EXPECT_FALSE(b->onClick.RemoveListener(first));
    clickAt(centerOf(b));
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added while running"}));
    // Four were added in all; "once" and "first" are gone, leaving "last" and the one added during
    // the run.
    EXPECT_EQ(b->onClick.listenerCount(), 2);

    // A listener that clears the list stops the ones after it at once.
    calls.clear();
    b->onClick.RemoveAllListeners();
    // Empties the list from inside its own call, so the pass must cope with the running listener
    // being removed too.
    b->onClick.AddListener([&] {
        calls.push_back("clear");
        b->onClick.RemoveAllListeners();
    });
    b->onClick.AddListener([&] { calls.push_back("never"); });
    clickAt(centerOf(b));
    // The second click finds an empty list and adds nothing to the calls.
    clickAt(centerOf(b));
    EXPECT_EQ(calls, std::vector<std::string>{"clear"});
    EXPECT_EQ(b->onClick.listenerCount(), 0);
}

TEST_F(PointerTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    GameObject* go = makeElement("ManualGear", canvas, {0, 0}, {120, 120});
    go->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    Image* check = makeImage("Check", go, {0, 0}, {80, 80});
    toggle->graphic = check;
    // Sets the starting state before the listener is added; the check mark must follow at once,
    // without a frame and without an event.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_EQ(check->fadeAlpha(), 0.0f);
    // The check mark lies over the toggle's centre, yet a click there still flips the toggle.
    clickAt(centerOf(go));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(check->fadeAlpha(), 1.0f);
    clickAt(centerOf(go));
    // Two clicks have brought the toggle back to off, so only the next line is a change. The
    // events are therefore true, false, true.
    toggle->setIsOn(false);  // no change: no event
    toggle->setIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    // Locking stops clicks but keeps the value, so the toggle stays on.
    toggle->interactable = false;
    clickAt(centerOf(go));
    EXPECT_TRUE(toggle->isOn());
}

}  // namespace
}  // namespace oto::test
