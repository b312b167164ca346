// The immediate-mode GUI pass: a component drawing the steering wheel turned about its centre, the
// commands of each frame, and the GUI's top-left coordinates.
#include <cmath>

#include "ui_test_support.h"

namespace oto::test {
namespace {

// Draws a wheel as the steering component does: a square a quarter of the screen wide at the
// bottom left, turned anticlockwise by `angle` degrees.
class WheelDrawer : public Component {
  public:
    std::shared_ptr<Texture> texture = Texture::Create(256, 256);
    float angle = 0;
    bool leakMatrix = false;
    Rect position() const {
        const float w = float(Screen::width()), h = float(Screen::height());
        return {(w - w / 4) * 0.01f, h - w / 4 - 5, w / 4, w / 4};
    }
    void OnGUI() override {
        const Rect r = position();
        const Matrix4x4 saved = GUI::matrix();
        GUIUtility::RotateAroundPivot(-angle, r.center());
        GUI::DrawTexture(r, texture);
        if (!leakMatrix)
            GUI::setMatrix(saved);
    }
};

class GuiTest : public UiTest {};

TEST_F(GuiTest, TheWheelIsDrawnTurnedAboutItsCentre) {
    auto* wheel = GameObject::Create("Wheel")->AddComponent<WheelDrawer>();
    engine.frame();
    ASSERT_EQ(GUI::commands().size(), 1u);
    const GuiCommand& still = GUI::commands()[0];
    EXPECT_NEAR(still.rect.x, 14.4f, 1e-4f);
    EXPECT_NEAR(still.rect.y, 595, 1e-4f);
    EXPECT_EQ(still.rect.width, 480);
    EXPECT_EQ(still.texture, wheel->texture);
    EXPECT_TRUE(near2(still.corners()[0], {14.4f, 595}));
    // Its centre in screen coordinates, bottom-left origin.
    EXPECT_TRUE(near2(guiToScreen(still.rect.center()), {254.4f, 245}));

    wheel->angle = 90;  // a quarter turn to the left
    engine.frame();
    ASSERT_EQ(GUI::commands().size(), 1u) << "last frame's commands are gone";
    const GuiCommand& turned = GUI::commands()[0];
    EXPECT_NEAR(turned.rotationDegrees(), -90, 1e-4f);
    // The picture's top-left corner swings down to the bottom-left (y grows downwards).
    const Vector2 c = turned.rect.center();
    EXPECT_TRUE(near2(turned.corners()[0], c + Vector2(-240, 240), 1e-3f));
    EXPECT_TRUE(near2(turned.corners()[1], c + Vector2(-240, -240), 1e-3f))
        << "the top-right corner goes to the top-left";
    EXPECT_TRUE(near2(guiToScreen(turned.corners()[1]), {14.4f, 485}, 1e-3f));
    EXPECT_EQ(GUI::matrix(), Matrix4x4(1.0f)) << "the component restored the matrix";
}

TEST_F(GuiTest, ThePassStartsFreshEachFrame) {
    auto* wheel = GameObject::Create("Wheel")->AddComponent<WheelDrawer>();
    wheel->leakMatrix = true;
    wheel->angle = 30;
    GUI::setColor(Color(1, 1, 1, 0.5f));
    engine.frame();
    EXPECT_NEAR(GUI::commands()[0].rotationDegrees(), -30, 1e-4f) << "not -60: the matrix was reset first";
    EXPECT_EQ(GUI::commands()[0].color, Color::white());
    engine.frame();
    EXPECT_NEAR(GUI::commands()[0].rotationDegrees(), -30, 1e-4f);

    wheel->gameObject()->SetActive(false);
    engine.frame();
    EXPECT_TRUE(GUI::commands().empty());
    GUI::DrawTexture({0, 0, 10, 10}, nullptr);
    EXPECT_TRUE(GUI::commands().empty()) << "no texture, nothing drawn";
}

TEST_F(GuiTest, ScaleAroundPivotAndCoordinateConversions) {
    GUIUtility::ScaleAroundPivot({2, 2}, {100, 100});
    GUI::DrawTexture({100, 100, 10, 10}, Texture::Create(4, 4), ScaleMode::ScaleToFit);
    ASSERT_EQ(GUI::commands().size(), 1u);
    EXPECT_TRUE(near2(GUI::commands()[0].corners()[2], {120, 120}));
    EXPECT_EQ(GUI::commands()[0].scaleMode, ScaleMode::ScaleToFit);
    engine.setScreenSize(1280, 720);
    EXPECT_EQ(guiToScreen({10, 20}), Vector2(10, 700));
    EXPECT_EQ(screenToGui(guiToScreen({33, 44})), Vector2(33, 44));
}

}  // namespace
}  // namespace oto::test
