// Where rect transforms land on screen: the canvas scale for different screens, anchors, pivots,
// stretching, nesting, rotation and scale, and how localPosition and anchoredPosition stay in step.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_loader.h"
#include "ui_test_support.h"

namespace oto::test {
namespace {

class RectLayoutTest : public UiTest {};

TEST_F(RectLayoutTest, CanvasScaleFollowsWidthAndHeightHalfEach) {
    struct Case {
        float w, h, match, scale;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {1280, 720, 0.5f, 2.0f / 3.0f},
        {3840, 2160, 0.5f, 2.0f},
        {2400, 1080, 0.5f, std::sqrt(1.25f)},  // wider phone: geometric mean of 1.25 and 1
        {1080, 1920, 0.5f, 1.0f},              // portrait: 0.5625 and 1.778 cancel out
        {2400, 1080, 0.0f, 1.25f},             // width only
        {2400, 1080, 1.0f, 1.0f},              // height only
        {2400, 1080, 7.0f, 1.0f},              // match clamped to 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::scaleFor(c.w, c.h, {1920, 1080}, c.match), c.scale, 1e-5f)
            << c.w << " x " << c.h << " match " << c.match;
    EXPECT_EQ(Canvas::scaleFor(1920, 1080, {0, 1080}, 0.5f), 1.0f) << "a broken reference gives 1, not NaN";

    GameObject* canvas = makeCanvas();
    engine.setScreenSize(1280, 720);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(rectOf(canvas)->rect(), Rect(-960, -540, 1920, 1080))
        << "the canvas covers the screen in reference units";
}

// Expand fits the whole 1920 × 1080 reference on every screen shape: the tighter axis decides.
TEST_F(RectLayoutTest, ExpandKeepsTheWholeReferenceOnTheScreen) {
    struct Case {
        int w, h;
        float scale;
        Vector2 canvasSize;  // reference units the screen shows
    };
    // clang-format off
    const Case cases[] = {
        {1920, 1080, 1.0f, {1920, 1080}},
        {1280, 960, 2.0f / 3.0f, {1920, 1440}},  // 4:3 tablet: room above and below
        {2400, 1080, 1.0f, {2400, 1080}},        // 20:9 phone: room at the sides
        {2520, 1080, 1.0f, {2520, 1080}},        // 21:9
        {1280, 720, 2.0f / 3.0f, {1920, 1080}},
    };
    // clang-format on
    GameObject* canvas = makeCanvas();
    Canvas* c = canvas->GetComponent<Canvas>();
    c->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
        engine.setScreenSize(k.w, k.h);
        EXPECT_NEAR(Canvas::expandScaleFor(float(k.w), float(k.h), {1920, 1080}), k.scale, 1e-5f);
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-5f);
        rectOf(canvas)->syncLayout();
        EXPECT_NEAR(rectOf(canvas)->rect().width, k.canvasSize.x, 0.01f);
        EXPECT_NEAR(rectOf(canvas)->rect().height, k.canvasSize.y, 0.01f);
    }
    EXPECT_EQ(Canvas::expandScaleFor(1280, 960, {1920, 0}), 1.0f) << "a broken reference gives 1";
}

// A button anchored to the bottom-right corner, 40 units in and 30 up, 200 × 120.
TEST_F(RectLayoutTest, ACornerAnchoredElementKeepsItsCornerOnEveryScreen) {
    GameObject* canvas = makeCanvas();
    GameObject* e = makeElement("Pedal", canvas, {-40, 30}, {200, 120}, {1, 0}, {1, 0}, {1, 0});
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1920, 1080}, Case{1280, 720}, Case{2400, 1080}}) {
        engine.setScreenSize(c.w, c.h);
        const float s = Canvas::scaleFor(float(c.w), float(c.h), {1920, 1080}, 0.5f);
        const Rect r = rectOf(e)->screenRect();
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_NEAR(r.xMax(), float(c.w) - 40 * s, 1e-2f);
        EXPECT_NEAR(r.xMin(), float(c.w) - 240 * s, 1e-2f);
        EXPECT_NEAR(r.yMin(), 30 * s, 1e-2f);
        EXPECT_NEAR(r.yMax(), 150 * s, 1e-2f);
        EXPECT_EQ(rectOf(e)->anchoredPosition(), Vector2(-40, 30)) << "what the layout keeps";
    }
    // At 1920 × 1080 the numbers are the reference pixels themselves.
    engine.setScreenSize(1920, 1080);
    EXPECT_EQ(rectOf(e)->screenRect(), Rect(1680, 30, 200, 120));
}

TEST_F(RectLayoutTest, StretchedElementsFollowTheParentWithMargins) {
    GameObject* canvas = makeCanvas();
    GameObject* panel = makeElement("Panel", canvas, {0, 0}, {-40, -40}, {0, 0}, {1, 1});
    // A bar across the top of the panel: full width, 100 tall, hanging from the top edge.
    GameObject* bar = makeElement("Bar", panel, {0, 0}, {0, 100}, {0, 1}, {1, 1}, {0.5f, 1});
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        engine.setScreenSize(w, h);
        const float s = float(h) / 1080.0f;
        SCOPED_TRACE(std::to_string(w));
        const Rect p = rectOf(panel)->screenRect();
        EXPECT_NEAR(p.xMin(), 20 * s, 1e-3f);
        EXPECT_NEAR(p.xMax(), float(w) - 20 * s, 1e-2f);
        EXPECT_NEAR(p.yMax(), float(h) - 20 * s, 1e-2f);
        const Rect b = rectOf(bar)->screenRect();
        EXPECT_NEAR(b.width, p.width, 1e-2f);
        EXPECT_NEAR(b.yMax(), p.yMax(), 1e-2f);
        EXPECT_NEAR(b.height, 100 * s, 1e-2f);
    }
    EXPECT_EQ(rectOf(panel)->rect(), Rect(-940, -520, 1880, 1040));
    EXPECT_EQ(rectOf(panel)->offsetMin(), Vector2(20, 20));
    EXPECT_EQ(rectOf(panel)->offsetMax(), Vector2(-20, -20));
}

TEST_F(RectLayoutTest, OffsetsAndSizeSettersMoveTheEdgesTheyName) {
    GameObject* canvas = makeCanvas();
    GameObject* e = makeElement("E", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform* rt = rectOf(e);
    rt->setOffsetMin({100, 50});
    rt->setOffsetMax({-300, -25});
    EXPECT_EQ(rt->screenRect(), Rect::MinMaxRect(100, 50, 1620, 1055));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(rt->screenRect().width, 500, 1e-3f);
    EXPECT_NEAR(rt->screenCenter().x, 860, 1e-3f) << "the pivot (centre) stays";
}

TEST_F(RectLayoutTest, NestedElementsAndPivots) {
    GameObject* canvas = makeCanvas();
    GameObject* panel = makeElement("Panel", canvas, {0, 0}, {800, 600});
    // Top-left corner of the panel (560, 840 on screen), 10 in and 10 down.
    GameObject* icon = makeElement("Icon", panel, {10, -10}, {100, 50}, {0, 1}, {0, 1}, {0, 1});
    EXPECT_EQ(rectOf(icon)->screenRect(), Rect(570, 830 - 50, 100, 50));
    // Moving the pivot keeps anchoredPosition: the rectangle moves around the pivot point, whose
    // place (570, 830) is now the rectangle's bottom-right corner.
    rectOf(icon)->setPivot({1, 0});
    EXPECT_EQ(rectOf(icon)->screenRect(), Rect(470, 830, 100, 50));
    // Moving the parent moves the child.
    rectOf(panel)->setAnchoredPosition({100, -100});
    EXPECT_EQ(rectOf(icon)->screenRect(), Rect(570, 730, 100, 50));
}

TEST_F(RectLayoutTest, RotationAndScaleTurnTheRectangleOnScreen) {
    GameObject* canvas = makeCanvas();
    GameObject* e = makeElement("Needle", canvas, {0, 0}, {200, 40});
    RectTransform* rt = rectOf(e);
    const Vector2 c(960, 540);
    EXPECT_TRUE(rt->containsScreenPoint(c + Vector2(90, 0)));
    EXPECT_FALSE(rt->containsScreenPoint(c + Vector2(0, 90)));

    rt->setLocalEulerAngles({0, 0, 90});  // a quarter turn about the screen's normal
    EXPECT_FALSE(rt->containsScreenPoint(c + Vector2(90, 0)));
    EXPECT_TRUE(rt->containsScreenPoint(c + Vector2(0, 90)));
    const Rect box = rt->screenRect();
    EXPECT_NEAR(box.width, 40, 1e-3f);
    EXPECT_NEAR(box.height, 200, 1e-3f);
    const auto corners = rt->screenCorners();
    EXPECT_TRUE(near2(corners[0], c + Vector2(20, -100))) << "bottom-left corner turned to the lower right";

    rt->setLocalEulerAngles({0, 0, 0});
    rt->setLocalScale({2, 0.5f, 1});
    EXPECT_TRUE(near2(rt->screenRect().size(), {400, 20}));
    ASSERT_TRUE(rt->screenToLocal(c + Vector2(200, 10)).has_value());
    EXPECT_TRUE(near2(*rt->screenToLocal(c + Vector2(200, 10)), {100, 20}));

    rt->setLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->screenToLocal(c).has_value()) << "squashed to nothing";
    EXPECT_FALSE(rt->containsScreenPoint(c));
    // A canvas scale scales rotation centres too.
    rt->setLocalScale({1, 1, 1});
    rt->setLocalEulerAngles({0, 0, 90});
    engine.setScreenSize(1280, 720);
    EXPECT_TRUE(near2(rt->screenCenter(), {640, 360}));
    EXPECT_NEAR(rt->screenRect().height, 200 * 2.0f / 3.0f, 1e-3f);
}

TEST_F(RectLayoutTest, LocalPositionAndWorldPositionFollowTheLayout) {
    GameObject* canvas = makeCanvas();
    GameObject* e = makeElement("Knob", canvas, {-40, 30}, {100, 100}, {1, 0}, {1, 0}, {1, 0});
    RectTransform* rt = rectOf(e);
    // The canvas is centred on the screen with its scale: the world is the screen.
    EXPECT_EQ(rt->localPosition(), Vector3(960 - 40, -540 + 30, 0));
    EXPECT_TRUE(near2(Vector2(rt->position()), {1880, 30}));
    Vector3 world[4];
    rt->GetWorldCorners(world);
    EXPECT_TRUE(near2(Vector2(world[0]), {1780, 30}));

    // A tween moving the element through localPosition moves anchoredPosition by the same amount.
    rt->setLocalPosition(rt->localPosition() + Vector3(-100, 20, 5));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-140, 50));
    EXPECT_EQ(rt->localPosition().z, 5) << "z is the transform's own";

    // After a resize the stored transform catches up at the next frame's layout.
    engine.setScreenSize(1280, 720);
    engine.frame();
    EXPECT_TRUE(near2(Vector2(rt->position()), {1280 - 140 * 2.0f / 3.0f, 50 * 2.0f / 3.0f}, 1e-2f));
    // Turning or scaling does not move it, even right after a resize, before the layout has put the
    // stored transform in step again; and a move then is still a move by that much.
    engine.setScreenSize(2400, 1080);
    rt->setLocalEulerAngles({0, 0, 30});
    rt->setLocalScale({1.2f, 1.2f, 1});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-140, 50));
    rt->setLocalPosition(rt->localPosition() + Vector3(10, 0, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-130, 50));
}

// The frame's layout walks only what is shown, except after a new screen size: a panel hidden
// through a resize must come back where the new screen puts it.
TEST_F(RectLayoutTest, AHiddenPanelIsLaidOutForANewScreenAndShownInPlace) {
    GameObject* canvas = makeCanvas();
    GameObject* panel = makeElement("Panel", canvas, {0, 0}, {600, 400}, {1, 0}, {1, 0}, {1, 0});
    GameObject* label = makeElement("Label", panel, {10, 10}, {100, 40}, {0, 0}, {0, 0}, {0, 0});
    engine.frame();
    panel->SetActive(false);
    engine.setScreenSize(1280, 720);
    engine.frame();
    panel->SetActive(true);
    const float s = 2.0f / 3.0f;
    EXPECT_TRUE(near2(Vector2(rectOf(label)->position()), {1280 - 600 * s + 10 * s, 10 * s}, 1e-2f))
        << "the stored transform is in step the moment the panel shows";
}

// What the frame's layout has to leave: every shown element's stored transform where its anchors and
// its parent's rectangle put it (and a root canvas on the screen at its scale).
void expectLaidOut(Transform& t, const std::string& where) {
    if (!t.gameObject()->activeSelf())
        return;
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
        SCOPED_TRACE(where + ": " + t.gameObject()->path());
        const Vector3 lp = rt->localPosition();
        if (rt->isRootCanvas()) {
            EXPECT_EQ(lp, Vector3(float(Screen::width()) / 2, float(Screen::height()) / 2, 0));
            EXPECT_EQ(rt->localScale(), Vector3(rt->gameObject()->GetComponent<Canvas>()->scaleFactor()));
        } else {
            EXPECT_EQ(Vector2(lp.x, lp.y), rt->localPointIn(parentRectOf(*rt)));
        }
    }
    for (Transform* c : t.children())
        expectLaidOut(*c, where);
}

// The frame's layout only visits what changed since the last one; after every kind of change the
// shown UI must stand where a layout of everything would put it, and a still frame writes nothing.
TEST_F(RectLayoutTest, TheFrameLayoutCatchesEveryKindOfChange) {
    GameObject* canvas = makeCanvas();
    GameObject* wide = makeElement("Wide", canvas, {0, 0}, {-40, -600}, {0, 0}, {1, 1});
    GameObject* narrow = makeElement("Narrow", canvas, {0, 0}, {-1200, -100}, {0, 0}, {1, 1});
    GameObject* knob = makeElement("Knob", wide, {-30, 20}, {80, 80}, {1, 0}, {1, 0}, {1, 0});
    GameObject* card = makeElement("Card", wide, {0, 0}, {-20, -20}, {0, 0}, {1, 1});
    GameObject* corner = makeElement("Corner", card, {5, -5}, {30, 30}, {0, 1}, {0, 1}, {0, 1});
    GameObject* loose = GameObject::Create("Loose");  // a plain transform between elements
    loose->transform()->SetParent(narrow->transform(), false);
    GameObject* deep = makeElement("Deep", loose, {7, 3}, {10, 10});
    // Far from its anchor in the corner, so a small move leaves anchoredPosition rounded: the layout
    // then settles it a little off where the move put it.
    GameObject* drifter = makeElement("Drifter", canvas, {1000.3f, 700.7f}, {10, 10}, {0, 0}, {0, 0});
    engine.frame();
    expectLaidOut(*canvas->transform(), "built");

    // A still frame: nothing is written and no marks are left for the next one.
    std::vector<std::pair<Transform*, uint64_t>> counts;
    for (GameObject* go : {canvas, wide, narrow, knob, card, corner, deep})
        counts.push_back({go->transform(), go->transform()->changeCount()});
    engine.frame();
    for (const auto& [t, n] : counts)
        EXPECT_EQ(t->changeCount(), n) << t->gameObject()->name << " was written in a still frame";
    EXPECT_EQ(canvas->transform()->layoutMarks(), 0);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a tween moves the knob and the drifter through localPosition",
         [&] {
             knob->transform()->setLocalPosition(knob->transform()->localPosition() +
                                                 Vector3(0.1f, -7.3f, 0));
             drifter->transform()->setLocalPosition(drifter->transform()->localPosition() +
                                                    Vector3(0.01f, -0.013f, 0));
         }},
        {"the card goes, hidden, under the narrow panel and shows there",
         [&] {
             card->SetActive(false);
             card->transform()->SetParent(narrow->transform());
             engine.frame();
             card->SetActive(true);
         }},
        {"the canvas is authored for another size",
         [&] {
             canvas->GetComponent<Canvas>()->referenceResolution = {1600, 900};
         }},
        {"the canvas follows the height only",
         [&] { canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1; }},
        {"the canvas changes scale while the narrow panel is hidden",
         [&] {
             narrow->SetActive(false);
             canvas->GetComponent<Canvas>()->referenceResolution = {1700, 1000};
             engine.frame();
             narrow->SetActive(true);
         }},
        {"a script moves and scales the root canvas",
         [&] {
             canvas->transform()->setLocalPosition({3, 4, 0});
             canvas->transform()->setLocalScale({2, 2, 2});
         }},
        {"the knob goes under the plain transform, the plain transform under the card",
         [&] {
             knob->transform()->SetParent(loose->transform());
             loose->transform()->SetParent(card->transform());
         }},
        {"the narrow panel is hidden while the card's corner moves, then shown",
         [&] {
             narrow->SetActive(false);
             corner->transform()->setLocalPosition({1, 2, 0});
             engine.frame();
             narrow->SetActive(true);
         }},
        {"a new element in a hidden panel",
         [&] {
             narrow->SetActive(false);
             makeElement("Late", narrow, {-12, 9}, {40, 40}, {1, 1}, {1, 1});
             engine.frame();
             narrow->SetActive(true);
         }},
    };
    for (const Step& step : steps) {
        step.change();
        engine.frame();
        expectLaidOut(*canvas->transform(), step.what);
    }
}

TEST_F(RectLayoutTest, ReparentingKeepsTheScreenPositionByDefault) {
    GameObject* canvas = makeCanvas();
    GameObject* left = makeElement("Left", canvas, {200, 0}, {300, 300}, {0, 0.5f}, {0, 0.5f});
    GameObject* right = makeElement("Right", canvas, {-200, 0}, {300, 300}, {1, 0.5f}, {1, 0.5f});
    GameObject* item = makeElement("Item", left, {0, 0}, {50, 50});
    const Vector2 before = centerOf(item);
    rectOf(item)->SetParent(right->transform());
    EXPECT_TRUE(near2(centerOf(item), before));
    EXPECT_TRUE(near2(rectOf(item)->anchoredPosition(), {-1520, 0}));
}

TEST_F(RectLayoutTest, UiBuiltInCodeGetsRectTransformsWhenItWakes) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(canvas->transform());
    canvas->AddComponent<Canvas>();
    ASSERT_NE(rectOf(canvas), nullptr);
    EXPECT_EQ(rectOf(canvas)->rect().size(), Vector2(1920, 1080));
    EXPECT_EQ(child->transform()->parent(), canvas->transform()) << "the hierarchy survives the swap";
    auto* image = child->AddComponent<Image>();
    ASSERT_NE(rectOf(child), nullptr);
    EXPECT_EQ(rectOf(child)->screenRect(), Rect(910, 490, 100, 100))
        << "a new element: 100 x 100 in the middle";
    EXPECT_EQ(eventSystem().raycast({960, 540}), child);
    EXPECT_EQ(image->canvas(), canvas->GetComponent<Canvas>());
}

TEST_F(RectLayoutTest, SceneFilesSetRectTransformsAndClonesKeepThem) {
    const Json scene = Json::parse(R"({"objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "sortOrder": 2}],
       "children": [
         {"name": "Template", "active": false,
          "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                        "anchoredPosition": [30, -40], "sizeDelta": [120, 60], "position": [999, 999, 3]}},
         {"name": "Panel", "transform": {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                          "anchoredPosition": [0, 300], "sizeDelta": [600, 400]}}
       ]}
    ]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "layout.json"));
    GameObject* tmpl = engine.find("Canvas/Template", true);
    ASSERT_NE(tmpl, nullptr);
    RectTransform* rt = rectOf(tmpl);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(30, -40)) << "anchoredPosition wins over position";
    EXPECT_EQ(rt->localPosition().z, 3);
    EXPECT_EQ(rt->screenRect(), Rect(30, 1080 - 40 - 60, 120, 60));
    EXPECT_EQ(engine.find("Canvas")->GetComponent<Canvas>()->sortOrder, 2);

    // A clone under another parent keeps its anchors and anchored position (its place relative to
    // the new parent's top-left corner), not the local position it had under the old one.
    GameObject* panel = engine.find("Canvas/Panel");
    GameObject* clone = Instantiate(tmpl, panel->transform());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(rectOf(clone)->anchoredPosition(), Vector2(30, -40));
    EXPECT_EQ(rectOf(clone)->sizeDelta(), Vector2(120, 60));
    EXPECT_EQ(rectOf(clone)->screenRect(), Rect(660 + 30, 100 + 400 - 40 - 60, 120, 60));

    const Json bad =
        Json::parse(R"({"objects": [{"name": "X", "transform": {"type": "RectTransform", "pivot": [1]}}]})");
    expectErrors();
    EXPECT_FALSE(engine.loadSceneFromJson(bad, "bad_layout.json"));
    EXPECT_TRUE(Log::contains("bad_layout.json", LogLevel::Error));
    EXPECT_TRUE(Log::contains("pivot", LogLevel::Error));
}

}  // namespace
}  // namespace oto::test
