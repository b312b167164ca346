// Drag events as the camera's drag area receives them: the threshold before a drag begins, the
// per-frame movement in each drag event, the end of the drag, and drags that take a press away.
#include "ui_test_support.h"

namespace oto::test {
namespace {

// What the camera's drag area does with the events: keep the last delta, zero it at the end.
class OrbitArea : public Component, public IDragHandler, public IEndDragHandler {
  public:
    float orbitX = 0, orbitY = 0;
    int drags = 0, ends = 0;
    void OnDrag(const PointerEventData& e) override {
        orbitX = e.delta.x;
        orbitY = e.delta.y;
        ++drags;
    }
    void OnEndDrag(const PointerEventData&) override {
        orbitX = orbitY = 0;
        ++ends;
    }
};

class DragTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = makeCanvas();
        area = makeElement("DragArea", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        area->AddComponent<Image>()->color = Color::clear();
    }
    GameObject* canvas = nullptr;
    GameObject* area = nullptr;
};

TEST_F(DragTest, ADragBeginsPastTheThresholdAndReportsEachFramesMovement) {
    auto* rec = area->AddComponent<PointerRecorder>();
    const Vector2 start(900, 500);
    fingerDown(0, start);
    engine.frame();
    fingerMove(0, start + Vector2(6, 0));  // within 10 pixels: no drag yet
    engine.frame();
    EXPECT_EQ(rec->log, std::vector<std::string>{"down 0"});
    fingerMove(0, start + Vector2(12, 0));
    engine.frame();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down 0", "begin 0", "drag 0"}));
    // Several moves in one frame make one drag event with their sum.
    fingerMove(0, start + Vector2(20, 3));
    fingerMove(0, start + Vector2(30, -4));
    engine.frame();
    engine.frame();  // resting finger: no event
    fingerUp(0, start + Vector2(35, -4));
    engine.frame();
    EXPECT_EQ(rec->log,
              (std::vector<std::string>{"down 0", "begin 0", "drag 0", "drag 0", "drag 0", "up 0", "end 0"}))
        << "a drag is no click";
    ASSERT_EQ(rec->dragDeltas.size(), 3u);
    EXPECT_EQ(rec->dragDeltas[0], Vector2(6, 0)) << "the movement of that frame, not since the press";
    EXPECT_EQ(rec->dragDeltas[1], Vector2(18, -4));
    EXPECT_EQ(rec->dragDeltas[2], Vector2(5, 0)) << "the last bit of movement comes before the end";
}

TEST_F(DragTest, TheOrbitAreaKeepsTheLastDeltaUntilTheDragEnds) {
    auto* orbit = area->AddComponent<OrbitArea>();
    mouseButton(true, {500, 500});
    engine.frame();
    mouseMove({520, 500});
    engine.frame();
    EXPECT_EQ(orbit->orbitX, 20);
    engine.frame();
    engine.frame();
    EXPECT_EQ(orbit->orbitX, 20) << "a finger resting without lifting keeps the view turning";
    mouseMove({530, 490});
    engine.frame();
    EXPECT_EQ(orbit->orbitX, 10);
    EXPECT_EQ(orbit->orbitY, -10);
    mouseButton(false, {530, 490});
    engine.frame();
    EXPECT_EQ(orbit->orbitX, 0);
    EXPECT_EQ(orbit->ends, 1);
    mouseMove({600, 600});  // hovering moves nothing
    engine.frame();
    EXPECT_EQ(orbit->drags, 2);
}

TEST_F(DragTest, TwoFingersDragApartWhileAButtonIsHeld) {
    auto* rec = area->AddComponent<PointerRecorder>();
    Button* gas = makeButton("Gas", canvas, {700, -350});
    int presses = 0, releases = 0;
    gas->onPress.AddListener([&] { ++presses; });
    gas->onRelease.AddListener([&] { ++releases; });
    fingerDown(0, centerOf(gas));
    fingerDown(1, {400, 600});
    engine.frame();
    fingerMove(1, {450, 600});
    fingerMove(0, centerOf(gas) + Vector2(15, 0));  // wiggling on the pedal
    engine.frame();
    fingerUp(1, {450, 600});
    engine.frame();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down 1", "begin 1", "drag 1", "up 1", "end 1"}));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(gas->isHeld()) << "the gas finger is not the drag area's";
}

TEST_F(DragTest, ADragTakenByAParentReleasesThePressWithoutAClick) {
    // A list that scrolls by dragging, with a button in it: dragging the list lets the button go.
    auto* rec = area->AddComponent<PointerRecorder>();
    Button* item = makeButton("Item", area, {0, 0});
    int clicks = 0, releases = 0;
    item->onClick.AddListener([&] { ++clicks; });
    item->onRelease.AddListener([&] { ++releases; });
    fingerDown(0, centerOf(item));
    engine.frame();
    EXPECT_TRUE(item->isHeld());
    fingerMove(0, centerOf(item) + Vector2(0, 40));
    engine.frame();
    EXPECT_FALSE(item->isHeld());
    EXPECT_EQ(releases, 1);
    fingerMove(0, centerOf(item));
    fingerUp(0, centerOf(item));
    engine.frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"begin 0", "drag 0", "drag 0", "end 0"}))
        << "the area gets the drag but not the button's press";
}

TEST_F(DragTest, AnEventTriggerRunsItsListsPerPointer) {
    auto* trigger = area->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->onPointerDown.AddListener(
        [&](const PointerEventData& e) { seen.push_back("down " + std::to_string(e.pointerId)); });
    trigger->onDrag.AddListener([&](const PointerEventData& e) {
        seen.push_back("drag " + std::to_string(int(e.delta.x)) + " from " +
                       std::to_string(int(e.pressPosition.x)));
    });
    trigger->onEndDrag.AddListener([&](const PointerEventData&) { seen.push_back("end"); });
    trigger->onPointerClick.AddListener([&](const PointerEventData&) { seen.push_back("click"); });
    fingerDown(0, {100, 100});
    fingerDown(1, {800, 100});
    engine.frame();
    fingerMove(1, {830, 100});
    fingerUp(0, {100, 100});
    engine.frame();
    fingerUp(1, {830, 100});
    engine.frame();
    // Finger 0 taps (a click); finger 1's movement of the frame is reported once the frame's events
    // are in, and a pointer that dragged does not click.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0", "down 1", "click", "drag 30 from 800", "end"}));
}

}  // namespace
}  // namespace oto::test
