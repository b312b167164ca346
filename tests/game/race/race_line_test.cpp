// The racing line and the race order: where a car stands on the loop, how far it has come round the
// circuit (across the line forwards and backwards), and the places of a field.
#include <gtest/gtest.h>

#include <vector>

#include "game/race/race_line.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

constexpr float kLap = 400;

// A square of 100 m, driven clockwise as seen from above: up +Z from the origin, right along +X,
// down, and back; a point every metre.
class RaceLineTest : public test::EngineTest {
  protected:
    void prepareEngine() override {
        registerRaceLineType();
        engine->loadSceneFromJson(Json{{"name", "Line"}, {"objects", Json::array()}}, "line.json");
        line = GameObject::Create("Line")->AddComponent<RaceLine>();
        for (int i = 0; i < 100; ++i)
            line->points.push_back({0, 0, float(i)});
        for (int i = 0; i < 100; ++i)
            line->points.push_back({float(i), 0, 100});
        for (int i = 0; i < 100; ++i)
            line->points.push_back({100, 0, 100 - float(i)});
        for (int i = 0; i < 100; ++i)
            line->points.push_back({100 - float(i), 0, 0});
        line->Build();
    }
    RaceLine* line = nullptr;
};

TEST_F(RaceLineTest, TheLoopHasItsLengthItsPointsAndBendsToTheRight) {
    EXPECT_FLOAT_EQ(line->length, kLap);
    const Vector3 p = line->PointAt(150);
    EXPECT_NEAR(p.x, 50, 1e-3);
    EXPECT_NEAR(p.z, 100, 1e-3);
    const Vector3 wrapped = line->PointAt(150 + 2 * kLap);
    EXPECT_NEAR(wrapped.x, p.x, 1e-3) << "distances wrap round the loop";
    EXPECT_NEAR(line->PointAt(-50).x, 50, 1e-3) << "and backwards";
    EXPECT_NEAR(line->DirectionAt(150).x, 1, 1e-4) << "along +X on the top side";
    EXPECT_GT(line->CurvatureAt(100), 0.5f) << "every corner of a clockwise loop turns right";
    EXPECT_GT(line->CurvatureAt(0), 0.5f);
    EXPECT_FLOAT_EQ(line->CurvatureAt(50), 0) << "straight between the corners";
}

TEST_F(RaceLineTest, ACarProjectsOntoTheNearestPlaceWithItsSideAndTheSearchStaysNearTheHint) {
    float along = 0, lateral = 0;
    // clang-format off
    const struct { Vector3 at; float along, lateral; } cases[] = {
        {{3, 0, 50}, 50, 3},       // right of the first side
        {{-2, 0, 50.5f}, 50.5f, -2},  // left of it
        {{50, 0, 96}, 150, 4},     // inside the top side is to the right (towards -Z)
        {{100, 0, 40}, 260, 0},    // on the line of the third side
        {{20, 0, -1}, 380, -1},    // outside the last side, just before the line
    };
    // clang-format on
    for (const auto& c : cases) {
        line->Project(c.at, -1, 0, 0, along, lateral);
        EXPECT_NEAR(along, c.along, 1e-3) << c.at.x << ", " << c.at.z;
        EXPECT_NEAR(lateral, c.lateral, 1e-3) << c.at.x << ", " << c.at.z;
    }
    // Searching near point 50 only, a car standing on the third side is not found there.
    const int nearest = line->Project({100, 0, 40}, 50, 5, 10, along, lateral);
    EXPECT_GE(nearest, 45);
    EXPECT_LE(nearest, 60);
}

TEST(RaceDistance, StepsAreTakenTheShortWayRoundSoTheLineCountsLapsBothWays) {
    // clang-format off
    const struct { float distance, along, expected; int lapsDone; } cases[] = {
        {-20, 390, -10, 0},   // on the grid, rolling up to the line
        {-5, 3, 3, 0},        // over the line at the start: the first lap begins, none done
        {398, 2, 402, 1},     // over the line after a lap
        {402, 398, 398, 0},   // backing over it again takes the lap away
        {799, 1, 801, 2},     // the second lap done
        {100, 110, 110, 0},   // forwards in a lap
        {100, 90, 90, 0},     // backwards in a lap
        {1199, 0.5f, 1200.5f, 3},  // the third lap done: the race is over
    };
    // clang-format on
    for (const auto& c : cases) {
        const float d = RaceLine::Advance(c.distance, c.along, kLap);
        EXPECT_NEAR(d, c.expected, 1e-3) << c.distance << " -> " << c.along;
        EXPECT_EQ(RaceLine::LapsDone(d, kLap), c.lapsDone) << c.distance << " -> " << c.along;
    }
    EXPECT_FLOAT_EQ(RaceLine::StartDistance(380, kLap), -20) << "a grid behind the line starts below 0";
    EXPECT_FLOAT_EQ(RaceLine::StartDistance(10, kLap), 10);
    EXPECT_FLOAT_EQ(RaceLine::Step(395, 5, kLap), 10);
    EXPECT_FLOAT_EQ(RaceLine::Step(5, 395, kLap), -10);
}

TEST(RaceOrderTest, FinishersLeadInTheirOrderThenTheFieldByDistance) {
    // clang-format off
    const struct { const char* what; std::vector<RaceStanding> field; std::vector<int> order; } cases[] = {
        {"on the grid", {{-20, false, 0}, {-8, false, 0}, {-12, false, 0}, {-16, false, 0}}, {1, 2, 3, 0}},
        {"a lap ahead", {{850, false, 0}, {420, false, 0}, {1190, false, 0}, {5, false, 0}}, {2, 0, 1, 3}},
        {"over the line just now", {{401, false, 0}, {399, false, 0}, {380, false, 0}, {-3, false, 0}}, {0, 1, 2, 3}},
        {"finished first leads", {{1250, true, 130}, {1300, true, 126}, {1199, false, 0}, {1180, false, 0}}, {1, 0, 2, 3}},
        {"a finisher ahead of a car further round", {{1200, true, 140}, {1210, false, 0}, {900, false, 0}, {0, false, 0}}, {0, 1, 2, 3}},
        {"a tie keeps the lower index", {{50, false, 0}, {50, false, 0}, {60, false, 0}, {50, false, 0}}, {2, 0, 1, 3}},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(RaceOrder(c.field), c.order) << c.what;
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(RacePlace(c.field, c.order[k]), int(k) + 1) << c.what;
    }
    EXPECT_EQ(RacePlace({}, 0), 0);
}

}  // namespace
}  // namespace oto
