// A real window under Xvfb (ctest runs this program through xvfb-run): what the renderer draws and
// what the SDL window turns into input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screenshot.h"

namespace oto {
namespace {

constexpr int kWidth = 640, kHeight = 360;

using test::readShot;
using test::Rgb;
using test::Shot;

class PauseRecorder : public Component {
  public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = std::string(OTOPARK_FIXTURES_DIR) + "/render";
        cfg.screenWidth = kWidth;
        cfg.screenHeight = kHeight;
        engine = test::makeEngine(std::move(cfg));
        registerRenderTypes();
        registerUiTypes();
        std::string error;
        WindowOptions options;
        options.vsync = false;
        window = Window::open("Otopark render test", kWidth, kHeight, options, &error);
        ASSERT_TRUE(window) << error;
        renderer = engine->addSystem(std::make_unique<Renderer>(*window));
        ASSERT_TRUE(renderer->ok()) << renderer->error();
        settle();
    }
    void TearDown() override {
        engine.reset();
        Resources::clearCache();
        window.reset();
    }

    // Lets the window manager's first events (exposure, focus) pass before a test looks at input.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            window->pumpEvents();
            SDL_Delay(10);
        }
        engine->frame();
    }

    bool loadFixture(const std::string& file) {
        std::ifstream in(std::string(OTOPARK_FIXTURES_DIR) + "/render/" + file);
        Json j = Json::parse(in);
        return engine->loadSceneFromJson(j, file);
    }

    Shot shoot(const std::string& name) {
        std::string path = std::string(OTOPARK_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(renderer->screenshot(path));
        return readShot(path);
    }

    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
};

TEST_F(WindowTest, FixtureSceneShowsSkyBoxLabelAndMirror) {
    ASSERT_TRUE(loadFixture("window_scene.json"));
    GameObject* mirrorCam = GameObject::Find("Mirror Camera");
    GameObject* mirrorImage = GameObject::Find("Canvas/Mirror");
    ASSERT_TRUE(mirrorCam && mirrorImage);
    // The scene names the mirror texture by "rt:"; the RawImage is given the same texture in code.
    std::shared_ptr<RenderTexture> rt = mirrorCam->GetComponent<Camera>()->targetTexture;
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width(), 256);
    mirrorImage->GetComponent<RawImage>()->texture = rt;
    engine->runFrames(2);

    Shot pic = shoot("render_window_scene.png");
    ASSERT_EQ(pic.width, kWidth);
    ASSERT_EQ(pic.height, kHeight);

    // Sky: the top middle is the sky's top colour's blue, bluer than it is red.
    Rgb top = pic.at(kWidth / 2, 2);
    EXPECT_GT(top.b, 150);
    EXPECT_GT(top.b, top.r + 60);

    // The red box stands in the middle of the view, a little below the centre.
    Rgb box = pic.at(kWidth / 2, kHeight / 2 + 25);
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 70);
    EXPECT_LT(box.b, 70);

    // The label: white glyph pixels inside its rectangle (40, 40 reference px from the top-left,
    // 900 × 120 reference px; the canvas scale at 640 × 360 is 1/3).
    int white = 0;
    for (int y = 14; y < 14 + 40; ++y)
        for (int x = 14; x < 14 + 300; ++x) {
            Rgb p = pic.at(x, y);
            if (p.r > 220 && p.g > 220 && p.b > 220)
                ++white;
        }
    EXPECT_GT(white, 150) << "no text pixels where the label is";

    // The mirror's render texture shows what its camera sees: the green box on black.
    std::vector<uint8_t> mirror = renderer->readRenderTexture(*rt);
    ASSERT_EQ(mirror.size(), size_t(256 * 128 * 4));
    const uint8_t* centre = &mirror[(size_t(64) * 256 + 128) * 4];
    EXPECT_LT(centre[0], 30);
    EXPECT_GT(centre[1], 230);
    EXPECT_LT(centre[2], 30);
    const uint8_t* corner = &mirror[(size_t(2) * 256 + 2) * 4];
    EXPECT_LT(corner[1], 10);
    // … and the RawImage puts it on screen at the top right (480 × 240 reference px → 160 × 80).
    Rgb onScreen = pic.at(kWidth - 14 - 80, 14 + 40);
    EXPECT_GT(onScreen.g, 200);
    EXPECT_LT(onScreen.r, 40);
    // The main camera does not draw the mirror-only layer.
    EXPECT_EQ(renderer->stats().cameras, 2);
}

// The mirror redraws every other frame (and at once when new); in between its last picture stays.
TEST_F(WindowTest, TextureCamerasRedrawEveryOtherFrameUnlessToldEveryFrame) {
    ASSERT_TRUE(loadFixture("window_scene.json"));
    GameObject* mirrorCam = GameObject::Find("Mirror Camera");
    GameObject* green = GameObject::Find("Green Box");
    ASSERT_TRUE(mirrorCam && green);
    std::shared_ptr<RenderTexture> rt = mirrorCam->GetComponent<Camera>()->targetTexture;
    ASSERT_TRUE(rt);
    auto centreGreen = [&] {
        std::vector<uint8_t> p = renderer->readRenderTexture(*rt);
        return p.empty() ? -1 : int(p[(size_t(64) * 256 + 128) * 4 + 1]);
    };
    engine->frame();
    EXPECT_GT(centreGreen(), 230) << "a new texture camera draws in its first frame";
    green->SetActive(false);
    engine->frame();
    EXPECT_GT(centreGreen(), 230) << "the mirror redrew in the frame after it drew";
    engine->frame();
    EXPECT_LT(centreGreen(), 10) << "the mirror did not redraw in the second frame";

    renderer->setTextureCameraInterval(1);
    green->SetActive(true);
    engine->frame();
    EXPECT_GT(centreGreen(), 230);
    green->SetActive(false);
    engine->frame();
    EXPECT_LT(centreGreen(), 10) << "told to draw every frame, the mirror skipped one";
}

TEST_F(WindowTest, DrawsTheSameThroughOpenGlEs) {
    ASSERT_TRUE(loadFixture("window_scene.json"));
    std::string error;
    WindowOptions options;
    options.gles = true;
    options.vsync = false;
    auto es = Window::open("Otopark GLES test", kWidth, kHeight, options, &error);
    ASSERT_TRUE(es) << error;
    {
        Renderer esRenderer(*es);
        ASSERT_TRUE(esRenderer.ok()) << esRenderer.error();
        esRenderer.drawFrame();
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = esRenderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        const uint8_t* box = &rgba[(size_t(kHeight / 2 + 25) * size_t(w) + size_t(kWidth / 2)) * 4];
        EXPECT_GT(box[0], 120);
        EXPECT_LT(box[1], 70);
        const uint8_t* sky = &rgba[(size_t(2) * size_t(w) + size_t(kWidth / 2)) * 4];
        EXPECT_GT(sky[2], 150);
        EXPECT_GE(esRenderer.stats().cameras, 2);
        // The scene at half resolution, stretched over the window, draws the same there too.
        esRenderer.setRenderScale(0.5f);
        esRenderer.drawFrame();
        EXPECT_EQ(esRenderer.stats().sceneWidth, kWidth / 2);
        rgba = esRenderer.readPixels(w, h);
        const uint8_t* halfBox = &rgba[(size_t(kHeight / 2 + 25) * size_t(w) + size_t(kWidth / 2)) * 4];
        EXPECT_GT(halfBox[0], 120);
        EXPECT_LT(halfBox[1], 70);
    }
    window->makeCurrent();
}

TEST_F(WindowTest, CopiesOfAPropAreOneDrawCallAndWhatIsBehindIsCulled) {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    auto material = std::make_shared<Material>("lit");
    material->setColor(Color(0.2f, 0.4f, 0.9f));
    std::string error;
    std::shared_ptr<Mesh> cone = meshFromSource("gen:cone?radius=0.2&height=0.7", error);
    ASSERT_TRUE(cone) << error;
    auto add = [&](const Vector3& at) {
        GameObject* go = GameObject::Create("Cone");
        go->transform()->setPosition(at);
        go->AddComponent<MeshFilter>()->sharedMesh = cone;
        go->AddComponent<MeshRenderer>()->sharedMaterials = {material};
    };
    for (int i = 0; i < 200; ++i)
        add({float(i % 20) - 10.0f, float(i / 20) * 0.5f - 2.0f, 15.0f});
    for (int i = 0; i < 50; ++i)
        add({float(i) - 25.0f, 0.0f, -10.0f});  // behind the camera
    engine->frame();
    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.meshesDrawn, 200);
    EXPECT_EQ(s.meshesCulled, 50);
    // One instanced draw for the cones (plus one for their shadows): far below one per cone.
    EXPECT_LE(s.drawCalls, 4);
    EXPECT_GE(s.drawCalls, 1);
}

TEST_F(WindowTest, MouseTouchKeysAndTextBecomeInputEvents) {
    auto mouse = [&](Uint32 type, int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    auto key = [&](Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    };

    mouse(SDL_MOUSEBUTTONDOWN, 100, 50, 0);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID);  // made up by SDL for a touch: dropped
    finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ğ");
    push(text);
    window->pumpEvents();
    engine->frame();

    float sx = float(window->drawableWidth()) / float(window->width());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 100 * sx);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, float(window->drawableHeight()) - 50 * sx);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 0.25f * float(window->drawableWidth()));
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 0.5f * float(window->drawableHeight()));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, 0.75f * float(window->drawableHeight()));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "ğ");

    // The first finger lifts; a new one takes the free id 0 while the second keeps 1.
    finger(SDL_FINGERUP, 123456789, 0.25f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 100, 50, 0);
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);  // the phone's back key is Escape too
    window->pumpEvents();
    engine->frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    finger(SDL_FINGERDOWN, 777, 0.5f, 0.5f);
    window->pumpEvents();
    engine->frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(WindowTest, FocusLossAndMinimisingPauseTheGameOnce) {
    PauseRecorder* rec = GameObject::Create("Listener")->AddComponent<PauseRecorder>();
    auto windowEvent = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        push(e);
    };
    rec->calls.clear();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->pumpEvents();
    EXPECT_TRUE(window->paused());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->pumpEvents();
    EXPECT_FALSE(window->paused());
    EXPECT_EQ(rec->calls, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    window->pumpEvents();
    EXPECT_TRUE(window->shouldClose());
}

TEST_F(WindowTest, TiltKeysLeanTheDeviceAndLevelItWhenLetGo) {
    ASSERT_FALSE(window->hasAccelerometer());  // Xvfb has none
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_PERIOD;
    push(e);
    for (int i = 0; i < 12; ++i) {
        SDL_Delay(40);
        window->pumpEvents();
    }
    engine->frame();
    EXPECT_NEAR(Input::acceleration().x, window->tiltKeyMaximum, 1e-4);
    EXPECT_NEAR(Input::acceleration().z, -std::sqrt(1 - window->tiltKeyMaximum * window->tiltKeyMaximum),
                1e-4);
    e.type = SDL_KEYUP;
    push(e);
    SDL_Delay(40);
    window->pumpEvents();
    engine->frame();
    float easing = Input::acceleration().x;
    EXPECT_LT(easing, window->tiltKeyMaximum);
    EXPECT_GT(easing, 0.0f);
    for (int i = 0; i < 12; ++i) {
        SDL_Delay(40);
        window->pumpEvents();
    }
    engine->frame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
    EXPECT_FLOAT_EQ(Input::acceleration().z, -1.0f);
}

TEST_F(WindowTest, ResizingChangesTheScreenSize) {
    SDL_SetWindowSize(window->sdlWindow(), 800, 450);
    for (int i = 0; i < 100 && window->drawableWidth() != 800; ++i) {
        SDL_Delay(10);
        window->pumpEvents();
    }
    EXPECT_EQ(window->drawableWidth(), 800);
    EXPECT_EQ(engine->screenWidth(), window->drawableWidth());
    EXPECT_EQ(engine->screenHeight(), window->drawableHeight());
    engine->frame();
    int w = 0, h = 0;
    renderer->readPixels(w, h);
    EXPECT_EQ(w, 800);
}

TEST_F(WindowTest, PlateTextDrawsTurkishLettersReadableFromTheFront) {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black();
    GameObject* plate = GameObject::Create("Plate");
    plate->transform()->setPosition({0, 0, 3});
    TextMesh* text = plate->AddComponent<TextMesh>();
    text->text = "ĞÜŞ İÖÇ";
    text->characterSize = 0.6f;
    text->color = Color::white();
    engine->frame();
    Shot front = shoot("render_plate_front.png");
    int lit = 0;
    for (size_t i = 0; i < front.picture.rgba.size(); i += 4)
        lit += front.picture.rgba[i] > 128;
    EXPECT_GT(lit, 500);
    // From behind (the plate turned round) nothing shows: the text is one-sided like a real plate.
    plate->transform()->setEulerAngles({0, 180, 0});
    engine->frame();
    Shot back = shoot("render_plate_back.png");
    int backLit = 0;
    for (size_t i = 0; i < back.picture.rgba.size(); i += 4)
        backLit += back.picture.rgba[i] > 128;
    EXPECT_EQ(backLit, 0);
}

TEST_F(WindowTest, StreetLampLightsItsPoolAndNothingPastItsRange) {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 20, 0});
    cam->transform()->setEulerAngles({90, 0, 0});  // straight down, +Z up the screen
    Camera* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 10;  // 20 m across the screen's height
    c->clearFlags = CameraClearFlags::SolidColor;
    RenderSettings::current().shadows = false;
    GameObject* ground = GameObject::Create("Ground");
    std::string error;
    ground->AddComponent<MeshFilter>()->sharedMesh = meshFromSource("gen:plane?size=60,60", error);
    ground->AddComponent<MeshRenderer>()->sharedMaterials = {std::make_shared<Material>("lit")};
    ground->GetComponent<MeshRenderer>()->sharedMaterials[0]->setColor(Color(0.3f, 0.3f, 0.3f));
    engine->frame();
    Shot dark = shoot("render_lamp_off.png");

    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->setPosition({0, 1, 0});
    Light* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = 4;
    l->intensity = 2;
    engine->frame();
    Shot lit = shoot("render_lamp_on.png");
    // Metres on the ground to pixels: the view is 20 m tall.
    auto px = [&](float metresRight) { return kWidth / 2 + int(metresRight * float(kHeight) / 20.0f); };
    Rgb under = lit.at(kWidth / 2, kHeight / 2), underDark = dark.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(under.r, underDark.r + 60);
    Rgb past = lit.at(px(6), kHeight / 2), pastDark = dark.at(px(6), kHeight / 2);
    EXPECT_NEAR(past.r, pastDark.r, 1) << "light reaches past its range";
    Rgb edge = lit.at(px(3), kHeight / 2);
    EXPECT_GT(edge.r, pastDark.r);
    EXPECT_LT(edge.r, under.r);
}

// A camera straight above the origin looking down (+X to the right of the screen, +Z up it), seeing
// 20 m from the bottom of the screen to the top.
Camera* topDownCamera() {
    GameObject* cam = GameObject::Create("Top Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 30, 0});
    cam->transform()->setEulerAngles({90, 0, 0});
    Camera* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 10;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black();
    return c;
}

GameObject* solid(const std::string& source, const std::shared_ptr<Material>& m, const Vector3& at) {
    GameObject* go = GameObject::Create(source);
    go->transform()->setPosition(at);
    std::string error;
    go->AddComponent<MeshFilter>()->sharedMesh = meshFromSource(source, error);
    go->AddComponent<MeshRenderer>()->sharedMaterials = {m};
    return go;
}

std::shared_ptr<Material> paint(const char* shader, const Color& c) {
    auto m = std::make_shared<Material>(shader);
    m->setColor(c);
    return m;
}

// Screen pixel of a ground point for topDownCamera().
int screenX(float x) {
    return kWidth / 2 + int(x * float(kHeight) / 20.0f);
}
int screenY(float z) {
    return kHeight / 2 - int(z * float(kHeight) / 20.0f);
}

TEST_F(WindowTest, SunShadowFallsOnTheGroundAwayFromTheSun) {
    topDownCamera();
    RenderSettings& rs = RenderSettings::current();
    rs.sunDirection = {1, -1, 0};  // low sun in the west: shadows point east (+X)
    rs.shadows = true;
    rs.shadowStrength = 0.8f;
    solid("gen:plane?size=40,40", paint("lit", Color(0.8f, 0.8f, 0.8f)), {0, 0, 0});
    solid("gen:box?size=2,2,2", paint("lit", Color(0.2f, 0.2f, 0.9f)), {0, 1, 0});
    // Open planes 2 m up: an awning facing the sun, and a double-sided sheet turned away from it.
    solid("gen:plane?size=2,2", paint("lit", Color(0.2f, 0.2f, 0.9f)), {-8, 2, 6});
    auto sheet = paint("lit", Color(0.2f, 0.2f, 0.9f));
    sheet->doubleSided = true;
    solid("gen:plane?size=2,2", sheet, {-8, 2, -6})->transform()->setEulerAngles({180, 0, 0});
    engine->frame();
    Shot pic = shoot("render_shadow.png");
    Rgb shadowed = pic.at(screenX(1.6f), screenY(0)), lit = pic.at(screenX(-4), screenY(0));
    Rgb northOfIt = pic.at(screenX(1.6f), screenY(4));  // beside the shadow, not in it
    EXPECT_LT(shadowed.r + 40, lit.r) << "no shadow east of the box";
    EXPECT_NEAR(northOfIt.r, lit.r, 3);
    EXPECT_LT(pic.at(screenX(-5.8f), screenY(6)).r + 40, lit.r) << "no shadow under the awning";
    EXPECT_LT(pic.at(screenX(-5.8f), screenY(-6)).r + 40, lit.r) << "no shadow under the turned sheet";
    // The sheet's upper side is lit as the awning is: it does not shadow itself.
    Rgb awning = pic.at(screenX(-8), screenY(6)), turned = pic.at(screenX(-8), screenY(-6));
    EXPECT_NEAR(turned.b, awning.b, 3);
    rs = RenderSettings();
}

TEST_F(WindowTest, WideMeshDrawsOnlyThePiecesInViewAndShadowsFromOutsideItStay) {
    topDownCamera();
    RenderSettings& rs = RenderSettings::current();
    rs.sunDirection = {1, -1, 0};  // shadows point east (+X), a metre for each metre of height
    rs.shadows = true;
    rs.shadowStrength = 0.8f;
    // 200 m of ground in 3,200 triangles, far wider than the 36 m x 20 m view.
    solid("gen:plane?size=200,200&cells=40,40", paint("lit", Color(0.8f, 0.8f, 0.8f)), {0, 0, 0});
    // A tower west of the view: its shadow reaches 20 m east along the ground, into the view.
    solid("gen:box?size=2,20,2", paint("lit", Color(0.2f, 0.2f, 0.9f)), {-25, 10, 0});
    engine->frame();
    EXPECT_LT(renderer->stats().triangles, 3200) << "the ground was drawn whole";
    Shot pic = shoot("render_wide_ground.png");
    Rgb lit = pic.at(screenX(8), screenY(0));
    EXPECT_LT(pic.at(screenX(-12), screenY(0)).r + 40, lit.r) << "no shadow from the tower outside the view";
    for (auto [x, y] : {std::pair{2, 2}, {kWidth - 3, 2}, {2, kHeight - 3}, {kWidth - 3, kHeight - 3}})
        EXPECT_NEAR(pic.at(x, y).r, lit.r, 3) << "no ground at " << x << "," << y;
    rs = RenderSettings();
}

// A part that casts no shadow still draws; a shadow-only stand-in draws nothing but its shadow.
TEST_F(WindowTest, ShadowOnlyStandInsCastUnseenAndNonCastersCastNothing) {
    topDownCamera();
    RenderSettings& rs = RenderSettings::current();
    rs.sunDirection = {1, -1, 0};  // shadows point east (+X)
    rs.shadows = true;
    rs.shadowStrength = 0.8f;
    solid("gen:plane?size=40,40", paint("lit", Color(0.8f, 0.8f, 0.8f)), {0, 0, 0});
    auto blue = paint("lit", Color(0.2f, 0.2f, 0.9f));
    solid("gen:box?size=2,2,2", blue, {-6, 1, 5})->GetComponent<MeshRenderer>()->castShadows = false;
    solid("gen:box?size=2,2,2", blue, {-6, 1, -5})->GetComponent<MeshRenderer>()->shadowsOnly = true;
    engine->frame();
    Shot pic = shoot("render_shadow_flags.png");
    Rgb lit = pic.at(screenX(6), screenY(0));
    Rgb nonCaster = pic.at(screenX(-6), screenY(5)), eastOfIt = pic.at(screenX(-4.4f), screenY(5));
    EXPECT_GT(nonCaster.b, nonCaster.r + 60) << "the box that casts no shadow is not drawn";
    EXPECT_NEAR(eastOfIt.r, lit.r, 3) << "a box with castShadows off threw a shadow";
    Rgb standIn = pic.at(screenX(-6), screenY(-5)), eastOfStandIn = pic.at(screenX(-4.4f), screenY(-5));
    // Where the box stands, only the shadowed ground shows.
    EXPECT_NEAR(standIn.b, eastOfStandIn.b, 3) << "the shadow-only box was drawn";
    EXPECT_LT(eastOfStandIn.r + 40, lit.r) << "the shadow-only box threw no shadow";
    rs = RenderSettings();
}

TEST(RenderScale, AutomaticKeepsTheSceneNearA720pPicture) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c :
         {Case{640, 360, 1}, Case{1280, 720, 1}, Case{720, 1280, 1}, Case{1366, 768, 1},
          Case{1920, 1080, 2.0f / 3.0f}, Case{2400, 1080, 0.5963f}, Case{3840, 2160, 0.5f}, Case{1, 1, 1}}) {
        const float s = Renderer::automaticRenderScale(c.w, c.h);
        EXPECT_NEAR(s, c.scale, 1e-3) << c.w << "x" << c.h;
        if (s < 1 && s > 0.5f) {  // at 0.5 the smallest scale holds
            EXPECT_LE(double(c.w) * s * double(c.h) * s, 1280.0 * 720.0 * 1.01) << c.w << "x" << c.h;
        }
    }
}

// Below 1 the 3D scene draws into a smaller picture stretched over the window: everything stays
// where it was, the UI keeps its full resolution (text as sharp as before) and the mirror its size.
TEST_F(WindowTest, RenderScaleShrinksTheSceneButNotTheUiOrTheMirror) {
    ASSERT_TRUE(loadFixture("window_scene.json"));
    GameObject* mirrorCam = GameObject::Find("Mirror Camera");
    GameObject* mirrorImage = GameObject::Find("Canvas/Mirror");
    ASSERT_TRUE(mirrorCam && mirrorImage);
    std::shared_ptr<RenderTexture> rt = mirrorCam->GetComponent<Camera>()->targetTexture;
    mirrorImage->GetComponent<RawImage>()->texture = rt;
    auto whiteText = [](const Shot& pic) {
        int white = 0;
        for (int y = 14; y < 14 + 40; ++y)
            for (int x = 14; x < 14 + 300; ++x) {
                Rgb p = pic.at(x, y);
                white += p.r > 220 && p.g > 220 && p.b > 220;
            }
        return white;
    };
    EXPECT_EQ(renderer->renderScale(), 0.0f);  // automatic: full size at 640 x 360
    engine->runFrames(2);
    EXPECT_EQ(renderer->stats().sceneWidth, kWidth);
    Shot full = shoot("render_scale_full.png");

    renderer->setRenderScale(0.5f);
    engine->runFrames(2);
    EXPECT_EQ(renderer->stats().sceneWidth, kWidth / 2);
    EXPECT_EQ(renderer->stats().sceneHeight, kHeight / 2);
    Shot half = shoot("render_scale_half.png");
    ASSERT_EQ(half.width, kWidth);
    Rgb box = half.at(kWidth / 2, kHeight / 2 + 25), sky = half.at(kWidth / 2, 2);
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 70);
    EXPECT_GT(sky.b, sky.r + 60);
    const int textFull = whiteText(full), textHalf = whiteText(half);
    EXPECT_GT(textFull, 150);
    EXPECT_NEAR(textHalf, textFull, textFull / 20) << "the label lost its sharpness with the scene";
    Rgb onScreen = half.at(kWidth - 14 - 80, 14 + 40);
    EXPECT_GT(onScreen.g, 200);  // the mirror's picture, drawn by the UI
    EXPECT_EQ(renderer->readRenderTexture(*rt).size(), size_t(256 * 128 * 4));

    // Back to 1: straight into the window again.
    renderer->setRenderScale(1);
    engine->runFrames(1);
    EXPECT_EQ(renderer->stats().sceneWidth, kWidth);
    Shot again = shoot("render_scale_again.png");
    EXPECT_EQ(again.at(kWidth / 2, kHeight / 2 + 25).r, full.at(kWidth / 2, kHeight / 2 + 25).r);
}

// A shadow ends on the ground: a box whose shadow falls short of the view is not drawn into the
// map, though the line from it away from the sun, under the ground, crosses the view's depth.
TEST_F(WindowTest, CastersWhoseShadowEndsOnTheGroundOutsideTheViewAreLeftOut) {
    topDownCamera();
    RenderSettings& rs = RenderSettings::current();
    rs.sunDirection = {1, -1, 0};  // shadows point east (+X), a metre for each metre of height
    rs.shadows = true;
    solid("gen:plane?size=200,200", paint("lit", Color(0.8f, 0.8f, 0.8f)), {0, 0, 0});
    engine->frame();
    const int without = renderer->stats().triangles;
    // 2 m tall, 40 m west of the view's edge: its shadow reaches 2 m east of it.
    solid("gen:box?size=2,2,2", paint("lit", Color(0.2f, 0.2f, 0.9f)), {-60, 1, 0});
    engine->frame();
    EXPECT_EQ(renderer->stats().triangles, without) << "the far box was drawn into the shadow map";
    rs = RenderSettings();
}

TEST_F(WindowTest, GlassBlendsNeonAddsAndAClearTintShowsNothing) {
    topDownCamera();
    RenderSettings::current().shadows = false;
    RenderSettings::current().fog = false;
    solid("gen:plane?size=40,40", paint("unlit", Color(0.4f, 0.4f, 0.4f)), {0, 0, 0});
    solid("gen:plane?size=4,4", paint("unlit", Color(1, 0, 0)), {-5, 0.01f, 0});
    solid("gen:plane?size=2,2", paint("transparent", Color(0, 0, 1, 0.5f)), {-5, 1, 0});
    auto neon = std::make_shared<Material>("unlit_tint");
    neon->SetColor("_TintColor", Color(0, 1, 0, 50 / 255.0f));
    solid("gen:plane?size=2,2", neon, {4, 0.02f, 0});
    auto off = std::make_shared<Material>("unlit_tint");
    off->SetColor("_TintColor", Color::clear());  // the neon of index 0
    solid("gen:plane?size=2,2", off, {0, 0.02f, 5});
    engine->frame();
    Shot pic = shoot("render_blend.png");
    Rgb glass = pic.at(screenX(-5), screenY(0));
    EXPECT_NEAR(glass.r, 128, 6);  // half the red shows through half-transparent blue
    EXPECT_NEAR(glass.b, 128, 6);
    Rgb ground = pic.at(screenX(8), screenY(0)), glow = pic.at(screenX(4), screenY(0));
    EXPECT_NEAR(glow.r, ground.r, 2);
    EXPECT_NEAR(glow.g, ground.g + 2 * 50, 6);  // twice the tint, times its alpha, added
    Rgb dark = pic.at(screenX(0), screenY(5));
    EXPECT_NEAR(dark.g, ground.g, 1);
    EXPECT_NEAR(dark.r, ground.r, 1);
    RenderSettings::current() = RenderSettings();
}

TEST_F(WindowTest, FogFadesFarThingsToTheFogColour) {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black();
    RenderSettings& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = 10;
    rs.fogEndDistance = 100;
    rs.fogColor = Color(1, 0, 1);
    GameObject* near = solid("gen:box?size=2,2,2", paint("unlit", Color::white()), {-1.5f, 0, 8});
    GameObject* far = solid("gen:box?size=40,40,1", paint("unlit", Color::white()), {20, 0, 200});
    engine->frame();
    Shot pic = shoot("render_fog.png");
    Vector3 sNear = c->WorldToScreenPoint(near->transform()->position());
    Vector3 sFar = c->WorldToScreenPoint(far->transform()->position());
    Rgb n = pic.at(int(sNear.x), kHeight - int(sNear.y)), f = pic.at(int(sFar.x), kHeight - int(sFar.y));
    EXPECT_GT(n.g, 240);  // nearer than the fog's start: white
    EXPECT_GT(f.r, 240);  // past its end: all fog
    EXPECT_LT(f.g, 15);
    EXPECT_GT(f.b, 240);
    rs = RenderSettings();
}

// Each scene's lamp count and fog formula are built into the programs it draws with: three lamps
// light three pools, one switched off leaves two, and every fog formula fades by its own curve.
TEST_F(WindowTest, EveryLampCountsAndSwitchingOneOffDarkensOnlyItsPool) {
    topDownCamera();
    RenderSettings& rs = RenderSettings::current();
    rs.shadows = false;
    rs.fog = false;
    solid("gen:plane?size=60,60", paint("lit", Color(0.3f, 0.3f, 0.3f)), {0, 0, 0});
    engine->frame();
    Shot dark = shoot("render_lamps_off.png");
    std::vector<Light*> lamps;
    for (float x : {-6.0f, 0.0f, 6.0f}) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform()->setPosition({x, 1, 0});
        Light* l = lamp->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 2.5f;
        l->intensity = 2;
        lamps.push_back(l);
    }
    auto pool = [&](const Shot& s, float x) { return s.at(screenX(x), screenY(0)).r; };
    const int unlit = pool(dark, 0);
    engine->frame();
    Shot three = shoot("render_lamps_three.png");
    for (float x : {-6.0f, 0.0f, 6.0f})
        EXPECT_GT(pool(three, x), unlit + 60) << "no pool under the lamp at x " << x;
    EXPECT_NEAR(pool(three, 3), unlit, 1) << "light between the pools";

    lamps[1]->gameObject()->SetActive(false);
    engine->frame();
    Shot two = shoot("render_lamps_two.png");
    EXPECT_NEAR(pool(two, 0), unlit, 1) << "the lamp switched off still lights";
    EXPECT_EQ(pool(two, -6), pool(three, -6));
    EXPECT_EQ(pool(two, 6), pool(three, 6));
    rs = RenderSettings();
}

TEST_F(WindowTest, EachFogFormulaFadesByItsOwnCurve) {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black();
    RenderSettings& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogColor = Color(1, 0, 1);
    rs.fogStartDistance = 10;
    rs.fogEndDistance = 100;
    solid("gen:box?size=40,40,1", paint("unlit", Color::white()), {0, 0, 50});  // its face 49.5 m away
    const float d = 49.5f;
    struct Case {
        FogMode mode;
        float density;
        float keep;  // of the white, the rest is fog
    } cases[] = {{FogMode::Linear, 0, (100 - d) / 90},
                 {FogMode::Exponential, 0.02f, std::exp(-0.02f * d)},
                 {FogMode::ExponentialSquared, 0.01f, std::exp(-(0.01f * d) * (0.01f * d))}};
    for (const Case& k : cases) {
        rs.fogMode = k.mode;
        rs.fogDensity = k.density;
        engine->frame();
        Shot pic = shoot("render_fog_curve.png");
        Rgb centre = pic.at(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(centre.g, 255 * k.keep, 4) << "fog mode " << int(k.mode);
        EXPECT_GT(centre.r, 250);
    }
    rs.fog = false;
    engine->frame();
    EXPECT_GT(shoot("render_fog_curve.png").at(kWidth / 2, kHeight / 2).g, 250) << "fog off";
    rs = RenderSettings();
}

TEST_F(WindowTest, FlatShadingLightsEachFacetEvenlyAndFromTheRightSide) {
    topDownCamera();
    RenderSettings& rs = RenderSettings::current();
    rs.sunDirection = {0, -1, 0};
    rs.shadows = false;
    auto flat = paint("lit", Color(0.5f, 0.5f, 0.5f));  // dark enough not to saturate
    flat->flatShading = true;
    solid("gen:sphere?radius=8&segments=8&rings=4&smooth=1", flat, {0, 0, 0});
    engine->frame();
    Shot pic = shoot("render_flat.png");
    // Two points on one facet of the top cap: the same colour, and lit (the facet faces the sun).
    Rgb a = pic.at(screenX(1.0f), screenY(0.4f)), b = pic.at(screenX(2.0f), screenY(0.8f));
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    const Color& sky = rs.ambientSkyColor;
    EXPECT_GT(a.r, int(0.5f * sky.r * 255) + 60) << "the facet is lit as if it faced away from the sun";
    EXPECT_LT(a.r, 250);
    rs = RenderSettings();
}

// Each kind of lit material is drawn by a program of its own (textured or not, glossy or matte, one-
// or double-sided): each shows what makes it that kind, and the plain one stays plain.
TEST_F(WindowTest, TexturesHighlightsAndBackFacesEachShowInTheirOwnProgram) {
    topDownCamera();
    RenderSettings& rs = RenderSettings::current();
    rs.sunDirection = {0, -1, 0};
    rs.shadows = false;
    rs.fog = false;
    const Color grey(0.3f, 0.3f, 0.3f);
    auto matte = paint("lit", grey);
    solid("gen:plane?size=4,4", matte, {0, 0, 5});
    auto glossy = paint("lit", grey);
    glossy->SetFloat("_Glossiness", 1.0f);
    solid("gen:plane?size=4,4", glossy, {0, 0, -5});
    // A red texel on the left, a green one on the right.
    auto textured = paint("lit", Color::white());
    textured->setMainTexture(Texture::Create(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}));
    solid("gen:plane?size=4,4", textured, {-7, 0, 0});
    // Upside down, facing away from the camera: shown from behind only when double-sided, and then
    // lit as its front would be.
    auto twoSided = paint("lit", grey);
    twoSided->doubleSided = true;
    solid("gen:plane?size=4,4", twoSided, {7, 0, 5})->transform()->setEulerAngles({180, 0, 0});
    solid("gen:plane?size=4,4", paint("lit", grey), {7, 0, -5})->transform()->setEulerAngles({180, 0, 0});
    engine->frame();
    Shot pic = shoot("render_material_kinds.png");
    Rgb plain = pic.at(screenX(0), screenY(5)), shiny = pic.at(screenX(0), screenY(-5));
    EXPECT_GT(plain.r, 40);
    EXPECT_LT(plain.r, 200);
    EXPECT_GT(shiny.r, plain.r + 60) << "no highlight on the glossy plane";
    Rgb left = pic.at(screenX(-8), screenY(0)), right = pic.at(screenX(-6), screenY(0));
    EXPECT_GT(left.r, left.g + 100) << "the texture's red half";
    EXPECT_GT(right.g, right.r + 100) << "the texture's green half";
    Rgb back = pic.at(screenX(7), screenY(5)), culled = pic.at(screenX(7), screenY(-5));
    EXPECT_NEAR(back.r, plain.r, 2) << "a double-sided face seen from behind";
    EXPECT_LT(culled.r, 5) << "a one-sided face seen from behind is not drawn";
    rs = RenderSettings();
}

TEST_F(WindowTest, FilledImageShowsItsFilledPartOnly) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    cam->GetComponent<Camera>()->backgroundColor = Color::black();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* bar = GameObject::Create("Time Bar");
    auto* rt = bar->AddComponent<RectTransform>();
    bar->transform()->SetParent(canvas->transform(), false);
    rt->setAnchorMin({0.5f, 0.5f});
    rt->setAnchorMax({0.5f, 0.5f});
    rt->setSizeDelta({1200, 300});  // 400 × 100 screen pixels at 640 × 360
    rt->setAnchoredPosition({0, 0});
    Image* img = bar->AddComponent<Image>();
    img->color = Color(1, 1, 0);
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->setFillAmount(0.25f);
    engine->runFrames(2);
    Shot pic = shoot("render_fill.png");
    EXPECT_GT(pic.at(kWidth / 2 - 150, kHeight / 2).g, 200);      // in the first quarter of the bar
    EXPECT_LT(pic.at(kWidth / 2 - 50, kHeight / 2).g, 20);        // past it
    EXPECT_LT(pic.at(kWidth / 2 - 150, kHeight / 2 - 60).g, 20);  // above the bar
}

// Draws the steering wheel as the wheel component does: a texture turned about its centre.
class WheelDrawer : public Component {
  public:
    std::shared_ptr<Texture> texture;
    float angle = 0;
    void OnGUI() override {
        Matrix4x4 saved = GUI::matrix();
        GUIUtility::RotateAroundPivot(angle, {110, 60});
        GUI::DrawTexture(Rect(10, 40, 200, 40), texture);
        GUI::setMatrix(saved);
    }
};

TEST_F(WindowTest, GuiTexturesDrawFromTheTopLeftAndTurnAboutTheirPivot) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    cam->GetComponent<Camera>()->backgroundColor = Color::black();
    std::vector<uint8_t> red(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4)
        red[i] = red[i + 3] = 255;
    WheelDrawer* wheel = GameObject::Create("Wheel")->AddComponent<WheelDrawer>();
    wheel->texture = Texture::Create(4, 4, red);
    engine->frame();
    Shot flat = shoot("render_gui_flat.png");
    EXPECT_GT(flat.at(30, 60).r, 200);  // inside the bar, 60 px from the top
    EXPECT_LT(flat.at(110, 20).r, 20);  // above it
    wheel->angle = 90;  // upright now: 20 px either side of x = 110, 100 px either side of y = 60
    engine->frame();
    Shot turned = shoot("render_gui_turned.png");
    EXPECT_LT(turned.at(30, 60).r, 20);
    EXPECT_GT(turned.at(110, 20).r, 200);
    EXPECT_GT(renderer->stats().uiElements, 0);
}

}  // namespace
}  // namespace oto
