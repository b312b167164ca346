// The parking view from above (T) at the start of every level, on a 16:9 and a 20:9 screen: the
// level's bay is in the picture from the first frame, its four corners below the time bar and clear
// of every control and label the HUD draws, on the long levels and on the reverse levels (bay
// behind the car) alike.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/controls/camera_controller.h"
#include "game/controls/steer.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/content/parking_feel/parking_drive.h"

namespace oto::parking_drive {
namespace {

// The bay's corners on the ground, from the level's note: its centre and heading, 5 x 2.5 m (6 x 2.3
// m between the cars of a parallel level).
std::vector<Vector3> bayCorners(int level) {
    char path[96];
    std::snprintf(path, sizeof path, "%s/prefabs/levels/parking/level_%02d.json", OTOPARK_ASSETS_DIR, level);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    const nlohmann::json t = nlohmann::json::parse(ss.str(), nullptr, false);
    if (t.is_discarded() || !t.contains("_level"))
        return {};
    const nlohmann::json& note = t["_level"];
    const bool parallel = note["kind"] == "parallel";
    const float length = parallel ? 6.0f : 5.0f, width = parallel ? 2.3f : 2.5f;
    const float x = note["spot"][0], z = note["spot"][1], heading = note["spot"][2];
    const float h = heading * Mathf::Deg2Rad;
    const Vector3 along(std::sin(h), 0, std::cos(h)), across(std::cos(h), 0, -std::sin(h));
    std::vector<Vector3> corners;
    for (float a : {-0.5f, 0.5f})
        for (float b : {-0.5f, 0.5f})
            corners.push_back(Vector3(x, 0, z) + along * (a * length) + across * (b * width));
    return corners;
}

// What the HUD draws over the picture in the view from above: every visible graphic on the canvas
// (a picture or a label with something to show) and the steering wheel's square, in screen pixels
// from the bottom left.
struct Hud {
    std::vector<std::pair<std::string, Rect>> drawn;
    float timeBarBottom = 0;
};

std::string pathOf(const GameObject* go) {
    std::string p = go->name;
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        p = t->gameObject()->name + "/" + p;
    return p;
}

Hud hudOf(Session& s) {
    Hud hud;
    GameObject* canvas = s.engine->find("Canvas");
    if (!canvas)
        return hud;
    const float screenH = float(s.engine->screenHeight());
    for (Graphic* g : canvas->GetComponentsInChildren<Graphic>()) {
        if (!g->enabled() || !g->gameObject()->activeInHierarchy() || g->drawColor().a < 0.02f)
            continue;
        if (const Text* t = dynamic_cast<const Text*>(g); t && t->text.empty())
            continue;
        if (RectTransform* r = g->rectTransform())
            hud.drawn.push_back({pathOf(g->gameObject()), r->screenRect()});
    }
    for (steer* w : canvas->GetComponentsInChildren<steer>())
        if (w->gameObject()->activeInHierarchy()) {
            const Rect& gui = w->wheelPosition;  // top-left origin, y down
            hud.drawn.push_back(
                {"steering wheel", Rect(gui.x, screenH - gui.y - gui.height, gui.width, gui.height)});
        }
    if (GameObject* bar = s.engine->find("Canvas/timeBarBg"))
        if (auto* r = dynamic_cast<RectTransform*>(bar->transform()))
            hud.timeBarBottom = r->screenRect().y;
    return hud;
}

bool inside(const Rect& r, float x, float y) {
    return x >= r.x && x <= r.xMax() && y >= r.y && y <= r.yMax();
}

class TopViewAtTheStart : public ::testing::TestWithParam<int> {};

TEST_P(TopViewAtTheStart, TheBayIsInTheFreePictureBelowTheTimeBarAndClearOfTheHud) {
    const int level = GetParam();
    const std::vector<Vector3> corners = bayCorners(level);
    ASSERT_EQ(corners.size(), 4u) << "level " << level << " has its note";
    const struct { int w, h; } screens[] = {{1280, 720}, {2400, 1080}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(testing::Message() << "level " << level << " at " << screen.w << "x" << screen.h);
        Session s(level, OTOPARK_ASSETS_DIR, screen.w, screen.h);
        ASSERT_TRUE(s.loaded);
        s.frame();
        s.key(KeyCode::T, true);
        s.frame();
        s.key(KeyCode::T, false);
        s.frame();
        Camera* eye = s.engine->find("CameraRig/Main Camera")->GetComponent<Camera>();
        ASSERT_NE(eye, nullptr);
        ASSERT_LT((eye->transform()->forward()).y, -0.99f) << "the view from above is up";
        const Hud hud = hudOf(s);
        ASSERT_GT(hud.timeBarBottom, screen.h / 2) << "the time bar along the top";
        ASSERT_GT(hud.drawn.size(), 8u) << "the HUD's controls were found";
        for (const Vector3& p : corners) {
            const Vector3 v = eye->WorldToScreenPoint(p);
            SCOPED_TRACE(testing::Message()
                         << "corner (" << p.x << ", " << p.z << ") at " << v.x << ", " << v.y);
            EXPECT_GT(v.z, 0.0f);
            EXPECT_GT(v.x, 0.0f);
            EXPECT_LT(v.x, float(screen.w));
            EXPECT_GT(v.y, 0.0f);
            EXPECT_LT(v.y, hud.timeBarBottom) << "below the time bar";
            for (const auto& [what, r] : hud.drawn)
                EXPECT_FALSE(inside(r, v.x, v.y)) << "under " << what << " (" << r.x << ".." << r.xMax()
                                                  << " x " << r.y << ".." << r.yMax() << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, TopViewAtTheStart, ::testing::Range(1, 41),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Level" + std::to_string(i.param);
                         });

}  // namespace
}  // namespace oto::parking_drive
