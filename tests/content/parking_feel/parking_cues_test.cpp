// What the parking level tells the player, in the shipped Parking scene: the bay lighting up, the
// objective line, the seconds left, the sounds and coins at the end, the clicks, the reversing
// lights, the parking sensor, the cones that topple and the views from above and looking back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/controls/camera_controller.h"
#include "game/level_flow/ui_clicks.h"
#include "game/modes/level_end_cues.h"
#include "game/modes/parking_cues.h"
#include "game/vehicle/parking_sensor.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "tests/content/parking_feel/parking_drive.h"

namespace oto::parking_drive {
namespace {

constexpr float kSpot1Z = 6.65f;  // level 1's spot, on the x = 0 line, facing +z

template <class T>
T* find(Session& s) {
    return s.engine->findObjectOfType<T>(true);
}

TEST(ParkingCues, TheBayLightsUpGreenWhileTheCarIsInsideAndTicksOnTheWayIn) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    ParkingBay* bay = find<ParkingBay>(s);
    ASSERT_NE(bay, nullptr);
    s.seconds(0.5);
    ASSERT_NE(bay->markings.get(), nullptr) << "the level's markings beside its spot";
    EXPECT_FALSE(bay->inside);
    EXPECT_EQ(bay->lit, 0.0f);
    const Color level = bay->levelColor;
    EXPECT_GT(level.b, level.r) << "the spot's own colour is the cyan accent";
    auto glow = [&] { return bay->markings->materials()[size_t(bay->glowSlot)]->GetColor("_Color"); };

    // Creeping in from 2.5 m short of the spot.
    s.placeCar(0, kSpot1Z - 2.5f, 0);
    s.seconds(0.2);
    s.key(KeyCode::W, true);
    for (double t = 0; t < 4 && !bay->inside; t += kFrame)
        s.frame();
    ASSERT_TRUE(bay->inside);
    EXPECT_EQ(bay->ticks, 1) << "the soft tick";
    EXPECT_GE(bay->tickSource->playingOneShots(), 1);
    s.seconds(0.3);
    EXPECT_EQ(bay->ticks, 1) << "once";
    EXPECT_GT(bay->lit, 0.9f);
    EXPECT_NEAR(glow().g, bay->insideColor.g, 0.05f);
    EXPECT_FALSE(s.ended()) << "still rolling";

    // Out of the square again (standing beside it, so the level goes on): the level's colour.
    s.key(KeyCode::W, false);
    s.placeCar(2.5f, kSpot1Z, 0);
    s.seconds(0.7);
    EXPECT_FALSE(bay->inside);
    EXPECT_EQ(bay->lit, 0.0f);
    EXPECT_EQ(glow(), level);
    EXPECT_FALSE(s.ended());
}

TEST(ParkingCues, ACarThatFinishesTheMomentItArrivesStillLightsTheBay) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    ParkingBay* bay = find<ParkingBay>(s);
    ASSERT_NE(bay, nullptr);
    s.seconds(0.5);
    s.placeCar(0.3f, kSpot1Z + 0.5f, 0);  // set down standing: the level finishes in that frame
    s.seconds(0.5);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(bay->inside);
    EXPECT_EQ(bay->ticks, 1);
    EXPECT_GT(bay->lit, 0.9f);
}

TEST(ParkingCues, TheEndSoundsAndTheCoinsCountUpToTheReward) {
    struct Case {
        const char* what;
        float x, z;
        bool finished;
    };
    // Level 1: the spot, and the back cones 1.8 m beyond it.
    for (const Case& c :
         {Case{"parked", 0.0f, kSpot1Z, true}, Case{"into the cones", 0.0f, kSpot1Z + 1.6f, false}}) {
        SCOPED_TRACE(c.what);
        Session s(1);
        ASSERT_TRUE(s.loaded);
        LevelEndCues* cues = find<LevelEndCues>(s);
        ASSERT_NE(cues, nullptr);
        s.seconds(0.5);
        s.placeCar(c.x, c.z, 0);
        double waited = 0;
        while (!cues->ended && waited < 5) {
            s.frame();
            waited += kFrame;
        }
        ASSERT_TRUE(cues->ended);
        EXPECT_EQ(cues->finished, c.finished);
        EXPECT_GE(cues->source->playingOneShots(), 1) << "a success or failure sound";
        if (!c.finished) {
            EXPECT_TRUE(s.crashed());
            continue;
        }
        const std::string& shown = s.manager->giveMoney->text;
        EXPECT_LT(std::stoi(shown), s.manager->levelMoney) << "the count starts low";
        s.seconds(0.4);
        const int halfway = std::stoi(s.manager->giveMoney->text);
        EXPECT_GT(halfway, 0);
        EXPECT_LT(halfway, s.manager->levelMoney);
        s.seconds(1.2);
        EXPECT_EQ(s.manager->giveMoney->text, std::to_string(s.manager->levelMoney))
            << "ends on the reward paid";
        EXPECT_GE(cues->ticksPlayed, 10) << "coin sounds along the way";
    }
}

TEST(ParkingCues, TheObjectiveLineNamesTheLevelAndItsManoeuvreThenFades) {
    const struct {
        int level;
        const char* line;
    } cases[] = {{1, "Level 1 — drive into the bay"},
                 {9, "Level 9 — back into the bay"},
                 {17, "Level 17 — park between the cars"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Session s(c.level);
        ASSERT_TRUE(s.loaded);
        ParkingObjective* o = find<ParkingObjective>(s);
        ASSERT_NE(o, nullptr);
        s.frame();
        EXPECT_EQ(o->label->text, c.line);
        EXPECT_TRUE(o->group->activeSelf());
        s.seconds(o->seconds + o->fadeSeconds + 0.2);
        EXPECT_FALSE(o->group->activeSelf()) << "gone once it has faded";
    }
}

// While the objective shows, in the chase view and in the view from above, the bay with its back
// cones and the car stay in sight: none of them lies under the objective's strip.
TEST(ParkingCues, TheObjectiveLeavesTheBayAndTheCarInSightInBothViews) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    ParkingObjective* o = find<ParkingObjective>(s);
    ASSERT_NE(o, nullptr);
    Camera* eye = s.engine->find("CameraRig/Main Camera")->GetComponent<Camera>();
    ASSERT_NE(eye, nullptr);
    auto* strip = dynamic_cast<RectTransform*>(o->group->transform());
    ASSERT_NE(strip, nullptr);
    auto checkView = [&](const char* view) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(o->group->activeInHierarchy()) << "still showing";
        const Rect r = strip->screenRect();
        const Vector3 spot = s.manager->finish->transform()->position();
        const Vector3 car = s.position();
        const Vector3 nose = s.body->rotation() * Vec3::forward();
        const Vector3 side = Vec3::Cross(Vec3::up(), nose);
        std::vector<Vector3> points;
        // The bay (2.5 x 5 m) and its back cones 1.8 m beyond its middle, and the car's footprint,
        // every half metre.
        for (float x = -1.25f; x <= 1.25f; x += 0.5f)
            for (float z = -2.5f; z <= 2.5f; z += 0.5f)
                points.push_back(spot + Vector3(x, 0, z));
        for (float x = -1.5f; x <= 1.5f; x += 0.5f)
            points.push_back(spot + Vector3(x, 0, 1.8f));
        for (float a = -2.0f; a <= 2.0f; a += 0.5f)
            for (float b = -0.9f; b <= 0.9f; b += 0.45f)
                points.push_back(car + nose * a + side * b);
        for (const Vector3& p : points) {
            const Vector3 v = eye->WorldToScreenPoint(p);
            EXPECT_FALSE(strip->containsScreenPoint(Vector2(v.x, v.y)))
                << "(" << p.x << ", " << p.z << ") lies under the objective at " << v.x << ", " << v.y
                << " in " << r.x << ".." << r.xMax() << " x " << r.y << ".." << r.yMax();
        }
    };
    s.seconds(1.0);
    checkView("chase");
    s.key(KeyCode::T, true);
    s.frame();
    s.key(KeyCode::T, false);
    s.frame();
    checkView("from above");
}

TEST(ParkingCues, TheSecondsLeftStandBesideTheTimeBar) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    TimeLeftLabel* t = find<TimeLeftLabel>(s);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->backing.get(), nullptr) << "a dark pill keeps the white figure readable over a white car";
    s.frame();
    EXPECT_EQ(t->label->text, "90 s");
    EXPECT_TRUE(t->backing->activeInHierarchy());
    s.seconds(2.5);
    EXPECT_EQ(t->label->text, "88 s") << "whole seconds, rounded up";
    s.manager->timer2 = 9.2f;
    s.frame();
    EXPECT_EQ(t->label->text, "10 s");
    EXPECT_EQ(t->label->color, t->lowColor) << "the last ten seconds warn";
}

TEST(ParkingCues, ReversingLightsAreOnInRAndEveryButtonClicks) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    GameObject* lights = s.engine->find("Car_0 (1)/Lights/Reverse", true);
    ASSERT_NE(lights, nullptr);
    s.seconds(0.5);
    EXPECT_FALSE(lights->activeSelf());
    s.key(KeyCode::R, true);
    s.frame();
    s.key(KeyCode::R, false);
    s.frame();
    EXPECT_TRUE(lights->activeSelf()) << "in R";
    s.key(KeyCode::R, true);
    s.frame();
    s.key(KeyCode::R, false);
    s.frame();
    EXPECT_FALSE(lights->activeSelf()) << "back in D";

    UiClicks* clicks = find<UiClicks>(s);
    ASSERT_NE(clicks, nullptr);
    EXPECT_GT(clicks->wired, 20) << "the HUD's and the panels' buttons, hidden ones too";
    s.script(R"({"t": 0.0, "type": "click", "path": "Canvas/PauseButton"})"
             "\n"
             R"({"t": 0.2, "type": "click", "path": "Canvas/Pause/Continue"})"
             "\n");
    s.seconds(0.5);
    EXPECT_EQ(clicks->clicks, 2);
}

TEST(ParkingCues, TheParkingSensorBeepsFasterAsTheConesCloseIn) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    ParkingSensor* sensor = find<ParkingSensor>(s);
    ASSERT_NE(sensor, nullptr);
    s.seconds(0.5);
    EXPECT_LT(sensor->Measure(), 0.0f) << "nothing within range at the start";
    EXPECT_FALSE(sensor->barGroup->activeSelf());
    // Nose towards a back cone beyond the spot, closer each time (beside the finish square, so the
    // level goes on).
    float lastDistance = 1e9f, lastInterval = 1e9f;
    for (float z : {kSpot1Z - 0.5f, kSpot1Z, kSpot1Z + 0.5f}) {  // the bumper 1.3, 0.8 and 0.3 m short
        SCOPED_TRACE(z);
        s.placeCar(0.9f, z, 0);
        s.seconds(0.6);
        ASSERT_FALSE(s.ended());
        const float d = sensor->distance;
        ASSERT_GE(d, 0.0f) << "the cone is in range";
        EXPECT_LT(d, lastDistance);
        EXPECT_LT(sensor->IntervalFor(d), lastInterval);
        EXPECT_TRUE(sensor->barGroup->activeSelf());
        EXPECT_NEAR(sensor->bar->fillAmount(), 1.0f - d / sensor->range, 1e-3f);
        lastDistance = d;
        lastInterval = sensor->IntervalFor(d);
    }
    const int before = sensor->beeps;
    s.seconds(1.0);
    EXPECT_GE(sensor->beeps - before, 2) << "beeping";
    EXPECT_EQ(sensor->IntervalFor(0.1f), 0.0f) << "a steady tone at the last few centimetres";
    EXPECT_LT(sensor->IntervalFor(sensor->range + 0.1f), 0.0f);
}

TEST(ParkingCues, ACarDrivenIntoTheConesKnocksThemOverAndTheTryEnds) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    std::vector<Rigidbody*> cones;
    for (Rigidbody* b : s.engine->findObjectsOfType<Rigidbody>())
        if (b->gameObject()->name.rfind("Cone", 0) == 0)
            cones.push_back(b);
    ASSERT_FALSE(cones.empty()) << "cones are bodies of their own";
    std::vector<Vector3> start;
    for (Rigidbody* b : cones)
        start.push_back(b->position());
    // Straight on past the spot, into the cones at the back.
    s.seconds(0.5);
    s.placeCar(0, kSpot1Z - 2, 0);
    s.seconds(0.3);
    s.key(KeyCode::W, true);
    s.seconds(4.0);
    s.key(KeyCode::W, false);
    EXPECT_TRUE(s.crashed()) << "touching a cone still ends the try; the car got to z " << s.position().z
                             << " at " << s.speed() << " m/s";
    s.seconds(1.0);
    float moved = 0;
    for (size_t i = 0; i < cones.size(); ++i)
        moved = std::max(moved, glm::length(cones[i]->position() - start[i]));
    EXPECT_GT(moved, 0.1f) << "a cone gave way";
}

TEST(ParkingCues, TheViewFromAboveAndTheChaseViewLookingBackWhileReversing) {
    Session s(1);
    ASSERT_TRUE(s.loaded);
    CameraController* cam = find<CameraController>(s);
    ASSERT_NE(cam, nullptr);
    s.seconds(1.5);
    Transform* rig = cam->transform();
    const Vector3 car = s.position();
    const Vector3 nose = s.body->rotation() * Vec3::forward();
    EXPECT_LT(glm::dot(rig->position() - car, nose), 0.0f) << "the chase view is behind the car";

    s.key(KeyCode::T, true);
    s.frame();
    s.key(KeyCode::T, false);
    s.frame();
    // From its own height, or higher where the car and the bay take more room than that shows.
    EXPECT_GE(rig->position().y - car.y, cam->topDownHeight - 0.5f);
    EXPECT_LE(rig->position().y - car.y, cam->topDownMaxHeight);
    EXPECT_LT((rig->rotation() * Vec3::forward()).y, -0.99f) << "looking straight down";
    {
        // From the start of level 1 the bay, its back cones and the whole car are in the picture,
        // below the time bar; the mirror steps aside (this view shows what is behind already).
        Camera* eye = s.engine->find("CameraRig/Main Camera")->GetComponent<Camera>();
        ASSERT_NE(eye, nullptr);
        const Vector3 spot = s.manager->finish->transform()->position();
        const Vector3 points[] = {spot,
                                  spot + Vector3(0, 0, 1.8f),
                                  spot + Vector3(-1.5f, 0, 1.8f),
                                  spot + Vector3(1.5f, 0, 1.8f),
                                  car + nose * 2.3f,
                                  car - nose * 2.3f};
        for (const Vector3& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
            const Vector3 v = eye->WorldToViewportPoint(p);
            EXPECT_GT(v.z, 0.0f);
            EXPECT_GT(v.x, 0.05f);
            EXPECT_LT(v.x, 0.95f);
            EXPECT_GT(v.y, 0.05f);
            EXPECT_LT(v.y, 0.85f) << "clear of the time bar";
        }
        EXPECT_FALSE(s.engine->find("Canvas/Mirror", true)->activeSelf());
    }
    s.key(KeyCode::T, true);
    s.frame();
    s.key(KeyCode::T, false);
    s.frame();
    EXPECT_TRUE(s.engine->find("Canvas/Mirror", true)->activeSelf()) << "back with the chase view";

    // In R with the gas held the chase view swings round to look the way the car goes.
    s.key(KeyCode::R, true);
    s.frame();
    s.key(KeyCode::R, false);
    s.key(KeyCode::W, true);
    s.seconds(2.5);
    EXPECT_LT(s.speed(), -0.6f);
    EXPECT_TRUE(cam->lookingBack);
    EXPECT_GT(glm::dot(rig->position() - s.position(), s.body->rotation() * Vec3::forward()), 0.0f)
        << "the camera has come round in front of the car, looking over the boot";
    s.key(KeyCode::W, false);
}

// Whether a sign painted on the ground reads upright to the main camera: the sign's own up (its
// forward along the ground) and the picture's up along the ground agree.
float readsUpright(Session& s, const Transform* sign) {
    const Transform* eye = s.engine->find("CameraRig/Main Camera")->transform();
    Vector3 up = eye->up() + eye->forward();
    up.y = 0;
    Vector3 letter = sign->forward();
    letter.y = 0;
    return glm::dot(glm::normalize(up), glm::normalize(letter));
}

TEST(ParkingCues, TheReverseSignReadsUprightFromAboveAndInTheViewLookingBack) {
    Session s(9);  // back straight into a bay behind the start
    ASSERT_TRUE(s.loaded);
    s.seconds(1.0);
    GroundSign* sign = find<GroundSign>(s);
    ASSERT_NE(sign, nullptr) << "the R beside the reverse-in arrow";
    ASSERT_NE(sign->GetComponent<MeshRenderer>(), nullptr);
    const Transform* t = sign->transform();
    EXPECT_LT(std::fabs(t->position().y), 0.01f) << "flat on the ground";
    EXPECT_GT(readsUpright(s, t), 0.5f) << "the chase view at the start, the nose out of the bay";

    s.key(KeyCode::T, true);
    s.frame();
    s.key(KeyCode::T, false);
    s.frame();
    EXPECT_GT(readsUpright(s, t), 0.9f) << "from above, the car's nose up the screen";
    EXPECT_FALSE(sign->turned);
    s.key(KeyCode::T, true);
    s.frame();
    s.key(KeyCode::T, false);
    s.frame();

    // Backing towards the bay, the chase view looks the way the car goes: the sign turns round.
    s.key(KeyCode::R, true);
    s.frame();
    s.key(KeyCode::R, false);
    s.key(KeyCode::W, true);
    s.seconds(2.5);
    ASSERT_TRUE(find<CameraController>(s)->lookingBack);
    s.seconds(1.0);  // the view has swung round
    EXPECT_TRUE(sign->turned);
    EXPECT_GT(readsUpright(s, t), 0.5f) << "looking back over the boot towards the bay";
    const Vector3 middle = t->position();
    s.key(KeyCode::W, false);

    // From above again while backing: the nose is up the screen once more, and so is the sign's top.
    s.key(KeyCode::T, true);
    s.frame();
    s.key(KeyCode::T, false);
    s.frame();
    EXPECT_GT(readsUpright(s, t), 0.9f);
    EXPECT_FALSE(sign->turned);
    EXPECT_LT(glm::distance(t->position(), middle), 1e-3f) << "it turns about its own middle";

    // On the spot the sign lights up green with the bay's outline.
    ParkingBay* bay = find<ParkingBay>(s);
    ASSERT_NE(bay, nullptr);
    const Vector3 spot = s.manager->finish->transform()->position();
    s.key(KeyCode::S, true);
    s.placeCar(spot.x, spot.z, s.heading());
    s.seconds(1.0);
    EXPECT_TRUE(bay->inside);
    const Color lit = sign->GetComponent<MeshRenderer>()->materials()[0]->GetColor("_Color");
    EXPECT_NEAR(lit.g, bay->insideColor.g, 0.02f);
    EXPECT_NEAR(lit.b, bay->insideColor.b, 0.02f);
}

TEST(ParkingCues, AGroundSignTurnsOnlyWhenTheViewIsClearlyFromTheOtherSide) {
    struct Case {
        Vector3 screenUp;
        float heading;
        bool turnedNow, turned;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 0.3f, 1}, 0, false, false},     // reading along its heading
        {{0, 0.3f, -1}, 0, false, true},     // from the far side
        {{0, 0.3f, -1}, 0, true, true},
        {{0, 0.3f, 1}, 0, true, false},      // back round
        {{1, 0, 0.1f}, 0, false, false},     // side on: stays as it is either way
        {{1, 0, -0.1f}, 0, true, true},
        {{1, 0, 0}, 90, false, false},       // heading 90 faces +x
        {{-1, 0, 0}, 90, false, true},
        {{0, 1, 0}, 0, true, true},          // no up along the ground: as it is
        {{0, 1, 0}, 0, false, false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(GroundSign::TurnedFor(c.screenUp, c.heading, c.turnedNow), c.turned)
            << c.screenUp.x << ", " << c.screenUp.z << " heading " << c.heading << " turned " << c.turnedNow;
}

TEST(ParkingCues, TheMirrorAndItsFrameStepAsideForThePanelsAndComeBackOnContinue) {
    const char* parts[] = {"Canvas/Mirror", "Canvas/MirrorFrame", "Car_0 (1)/Mirror/MirrorCam"};
    struct Case {
        const char* what;
        const char* panel;
        float x, z;  // where the car is set down; for the pause, beside the spot so the level goes on
        const char* script;
    };
    const Case cases[] = {
        {"finish", "Canvas/Levelfinish", 0.0f, kSpot1Z, ""},
        {"failure", "Canvas/Gameover", 0.0f, kSpot1Z + 1.6f, ""},
        {"pause", "Canvas/Pause", 2.5f, kSpot1Z - 4.0f,
         R"({"t": 0.0, "type": "click", "path": "Canvas/PauseButton"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(1);
        ASSERT_TRUE(s.loaded);
        s.seconds(0.5);
        auto shown = [&](const char* path) {
            GameObject* go = s.engine->find(path, true);
            return go && go->activeSelf();
        };
        for (const char* part : parts)
            EXPECT_TRUE(shown(part)) << part << " while driving";
        s.placeCar(c.x, c.z, 0);
        // The level ends once the car has stood still in the square (or touched the cones).
        for (double waited = 0; waited < 5 && !shown(c.panel) && !*c.script; waited += kFrame)
            s.frame();
        s.seconds(0.1);
        if (*c.script) {
            s.script(std::string(c.script) + "\n");
            s.seconds(0.3);
        }
        ASSERT_TRUE(shown(c.panel));
        for (const char* part : parts)
            EXPECT_FALSE(shown(part)) << part << " over the panel";
        if (!*c.script)
            continue;
        s.script(R"({"t": 0.0, "type": "click", "path": "Canvas/Pause/Continue"})"
                 "\n");
        s.seconds(0.3);
        ASSERT_FALSE(shown(c.panel));
        for (const char* part : parts)
            EXPECT_TRUE(shown(part)) << part << " back after Continue";
    }
}

}  // namespace
}  // namespace oto::parking_drive
