// Camera geometry in the game's left-handed frame: what lands where on the screen, and back.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/render/render_texture.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.screenWidth = 1280;
        cfg.screenHeight = 720;
        engine = test::makeEngine(std::move(cfg));
        registerRenderTypes();
        go = GameObject::Create("Camera");
        cam = go->AddComponent<Camera>();
    }
    std::unique_ptr<Engine> engine;
    GameObject* go = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ProjectsAheadRightAndUpWhereTheDriverSeesThem) {
    go->transform()->setPosition({0, 1, -10});
    struct Case {
        Vector3 world;
        bool right, up;  // of the screen centre
    };
    Vector3 centre = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);  // metres in front
    for (Case c : {Case{{3, 1, 0}, true, false}, Case{{-3, 1, 0}, false, false}, Case{{0, 3, 0}, false, true},
                   Case{{2, 2, 5}, true, true}}) {
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_EQ(s.x > 640.5f, c.right) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_EQ(s.y > 360.5f, c.up) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    // Turned to look along +X: a point ahead on +X is in the middle.
    go->transform()->setEulerAngles({0, 90, 0});
    Vector3 s = cam->WorldToScreenPoint({10, 1, -10});
    EXPECT_NEAR(s.x, 640, 1e-2);
    EXPECT_NEAR(s.z, 10, 1e-4);
}

TEST_F(CameraTest, FieldOfViewIsVertical) {
    cam->fieldOfView = 90;
    // At 90° the top edge of the view is as far up as the point is ahead.
    Vector3 top = cam->WorldToScreenPoint({0, 5, 5});
    EXPECT_NEAR(top.y, 720, 1e-2);
    Vector3 right = cam->WorldToScreenPoint({5 * 1280.0f / 720.0f, 0, 5});
    EXPECT_NEAR(right.x, 1280, 1e-2);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorld) {
    go->transform()->setPosition({3, 2, 1});
    go->transform()->setEulerAngles({20, 35, 5});
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 p : {Vector3(4, 2, 9), Vector3(-2, 5, 20), Vector3(3.5f, 1.5f, 3)}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(back.y, p.y, 1e-3);
            EXPECT_NEAR(back.z, p.z, 1e-3);
        }
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    cam->orthographic = true;
    cam->orthographicSize = 4;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 10}).y, 720, 1e-2);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -4, 50}).y, 0, 1e-2);  // distance does not shrink it
}

TEST_F(CameraTest, RenderTextureAndViewportRectSetThePixelSize) {
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 720);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 960, 1e-2);  // the middle of the right half
    cam->rect = {0, 0, 1, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(512, 128);
    EXPECT_EQ(cam->pixelWidth(), 512);
    EXPECT_FLOAT_EQ(cam->aspect(), 4.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 256, 1e-2);
    // Sizes out of range are clamped rather than made.
    EXPECT_EQ(RenderTexture(0, 100000).width(), 1);
    EXPECT_EQ(RenderTexture(0, 100000).height(), 4096);
}

}  // namespace
}  // namespace oto
