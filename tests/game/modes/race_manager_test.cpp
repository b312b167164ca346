// The race manager on a square circuit built in code, with cars that stand where the test puts
// them: the countdown, the places, the finish paid by place once, the short cut and the ways out.
#include <gtest/gtest.h>

#include <string>

#include "game/localization/localization_service.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/modes/race_manager.h"
#include "game/race/race_types.h"
#include "platform/core/prefs.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

constexpr float kLap = 400;
constexpr int kStartMoney = 17500;  // the store's default

// The square of 100 m driven clockwise from the origin, the player's car and three rivals on a grid
// behind the line (the last side of the square), the HUD's labels and the result panel.
struct RaceFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    Manager_Race* m = nullptr;
    RaceProgress* player = nullptr;
    RaceProgress* rivals[3] = {};
    RaceDriver* drivers[3] = {};
    GameObject *result = nullptr, *warning = nullptr, *countdown = nullptr, *controls = nullptr;
    GameObject *dashboard = nullptr, *pauseButton = nullptr;
    Text *position = nullptr, *lap = nullptr, *count = nullptr, *money = nullptr, *time = nullptr;
    RaceResultRow* rows[4] = {};

    RaceFixture() {
        registerUiTypes();
        registerRaceManagerType();
        Log::clear();
        engine.loadSceneFromJson(Json{{"name", "Race"}, {"objects", Json::array()}}, "race.json");
        RaceLine* line = GameObject::Create("Line")->AddComponent<RaceLine>();
        for (int i = 0; i < 100; ++i)
            line->points.push_back({0, 0, float(i)});
        for (int i = 0; i < 100; ++i)
            line->points.push_back({float(i), 0, 100});
        for (int i = 0; i < 100; ++i)
            line->points.push_back({100, 0, 100 - float(i)});
        for (int i = 0; i < 100; ++i)
            line->points.push_back({100 - float(i), 0, 0});
        line->Build();  // made in code: the points came after its Awake
        auto car = [&](const char* name, float back) {
            GameObject* go = GameObject::Create(name);
            go->transform()->setPosition({back, 0, 0});  // on the last side, short of the line
            return go->AddComponent<RaceProgress>();
        };
        GameObject* playerCar = car("Car_0 (1)", 20)->gameObject();
        player = playerCar->GetComponent<RaceProgress>();
        for (int i = 0; i < 3; ++i) {
            rivals[i] = car(("Rival_" + std::to_string(i + 1)).c_str(), 8.0f + 4.0f * float(i));
            drivers[i] = rivals[i]->gameObject()->AddComponent<RaceDriver>();
        }
        auto label = [](const char* name) { return GameObject::Create(name)->AddComponent<Text>(); };
        m = GameObject::Create("Manager_Race")->AddComponent<Manager_Race>();
        m->car = playerCar;
        m->positionLabel = position = label("Position");
        m->lapLabel = lap = label("Lap");
        m->countdownLabel = count = label("Count");
        m->countdownGroup = countdown = GameObject::Create("Countdown");
        m->warningLabel = label("WarningLine");
        m->warningGroup = warning = GameObject::Create("Warning");
        m->resultPanel = result = GameObject::Create("RaceResult");
        m->giveMoney = money = label("Money");
        m->placeLabel = label("Place");
        m->timeLabel = time = label("Time");
        m->Control = controls = GameObject::Create("Control");
        m->resultHides = {dashboard = GameObject::Create("Dashboard"),
                          pauseButton = GameObject::Create("PauseButton")};
        for (int k = 0; k < 4; ++k) {
            RaceResultRow* row =
                GameObject::Create("Row_" + std::to_string(k + 1))->AddComponent<RaceResultRow>();
            row->placeLabel = label("Place");
            row->nameLabel = label("Name");
            row->timeLabel = label("Time");
            row->swatch = GameObject::Create("Swatch")->AddComponent<Image>();
            row->back = GameObject::Create("Back")->AddComponent<Image>();
            m->orderRows.emplace_back(row);
            rows[k] = row;
        }
        player->nameKey = "race.you";
        const char* names[] = {"race.blue", "race.green", "race.yellow"};
        const Color paints[] = {Color(0, 0, 1), Color(0, 1, 0), Color(1, 1, 0)};
        for (int i = 0; i < 3; ++i) {
            rivals[i]->nameKey = names[i];
            rivals[i]->colour = paints[i];
        }
        engine.frame();  // Start
    }
    ~RaceFixture() {
        mission_failed::m_failed = false;
        CollisionDetect::gameOver = false;
    }
    void seconds(double s) { engine.runFrames(int(s * 60 + 0.5)); }
    // Puts a car `metres` round the circuit from the start line (the cars stand still: their own
    // tracking changes nothing).
    static void travelled(RaceProgress* p, float metres) { p->distance = metres; }
};

TEST(ManagerRace, TheCountdownHoldsTheRivalsForThreeSecondsThenLetsThemGo) {
    RaceFixture f;
    EXPECT_EQ(f.m->state, RaceState::Countdown);
    EXPECT_EQ(f.count->text, "3");
    EXPECT_TRUE(f.countdown->activeSelf());
    EXPECT_NE(f.position->text.find("race.position"), std::string::npos) << "no tables in this fixture";
    EXPECT_EQ(f.player->place, 4) << "the player starts from the back of the grid";
    EXPECT_TRUE(f.dashboard->activeSelf()) << "every control is there to see before GO";
    EXPECT_TRUE(f.pauseButton->activeSelf());
    f.seconds(1.5);
    EXPECT_EQ(f.count->text, "2");
    f.seconds(1.0);
    EXPECT_EQ(f.count->text, "1");
    for (RaceDriver* d : f.drivers)
        EXPECT_TRUE(d->hold) << "held until GO";
    f.seconds(0.6);
    EXPECT_EQ(f.m->state, RaceState::Racing);
    for (RaceDriver* d : f.drivers)
        EXPECT_FALSE(d->hold);
    EXPECT_NE(f.count->text.find("race.go"), std::string::npos);
    f.seconds(1.2);
    EXPECT_FALSE(f.countdown->activeSelf()) << "GO goes after a second";
}

TEST(ManagerRace, PlacesFollowTheDistanceRoundTheCircuitAcrossTheLine) {
    RaceFixture f;
    f.seconds(3.2);
    // clang-format off
    const struct { float player, r1, r2, r3; int place; } cases[] = {
        {-20, -8, -12, -16, 4},   // the grid
        {30, 10, 20, -2, 1},      // past them all into turn 1
        {395, 405, 380, 390, 2},  // a rival over the line into lap 2, the player just short of it
        {805, 799, 600, 1000, 2}, // lapped by the leader but ahead of the others
    };
    // clang-format on
    for (const auto& c : cases) {
        f.travelled(f.player, c.player);
        f.travelled(f.rivals[0], c.r1);
        f.travelled(f.rivals[1], c.r2);
        f.travelled(f.rivals[2], c.r3);
        f.engine.frame();
        EXPECT_EQ(f.m->place, c.place) << c.player;
        EXPECT_EQ(f.player->place, c.place) << c.player;
    }
}

TEST(ManagerRace, TheFinishPaysThePrizeOfThePlaceOnceAndShowsTheResult) {
    for (int place = 1; place <= 4; ++place) {
        SCOPED_TRACE(place);
        RaceFixture f;
        f.seconds(3.2);
        const float end = 3 * kLap;
        for (int i = 0; i < place - 1; ++i)
            f.travelled(f.rivals[i], end + 1);
        f.seconds(0.5);
        EXPECT_FALSE(f.result->activeSelf()) << "the rivals' finish is not the player's";
        EXPECT_EQ(Prefs::GetInt("money", kStartMoney), kStartMoney);
        f.travelled(f.player, end - 1);
        f.engine.frame();
        EXPECT_EQ(f.m->state, RaceState::Racing) << "a metre short of the line";
        f.travelled(f.player, end + 0.5f);
        f.engine.frame();
        EXPECT_EQ(f.m->state, RaceState::Finished);
        EXPECT_EQ(f.m->finishPlace, place);
        EXPECT_TRUE(f.result->activeSelf());
        EXPECT_FALSE(f.controls->activeSelf()) << "the controls go with the finish";
        EXPECT_FALSE(f.dashboard->activeSelf()) << "and the buttons that do nothing on the result panel";
        EXPECT_FALSE(f.pauseButton->activeSelf());
        const int prize = f.m->prizes[size_t(place - 1)];
        EXPECT_EQ(f.m->prize, prize);
        EXPECT_EQ(f.money->text, std::to_string(prize));
        EXPECT_EQ(Prefs::GetInt("money", 0), kStartMoney + prize);
        EXPECT_FLOAT_EQ(f.player->finishTime, f.m->clock) << "the race clock when the line was crossed";
        EXPECT_NEAR(f.m->clock, 0.2f + 0.5f + 2 / 60.0f, 0.02f) << "seconds since GO";
        EXPECT_FALSE(f.time->text.empty()) << "the race time on the panel";
        // The others finish, the player drives on over the line again: nothing more is paid.
        for (RaceProgress* r : f.rivals)
            f.travelled(r, end + 50);
        f.travelled(f.player, end + kLap + 1);
        f.seconds(1.0);
        EXPECT_EQ(Prefs::GetInt("money", 0), kStartMoney + prize) << "paid once";
        EXPECT_EQ(f.m->finishPlace, place);
        EXPECT_EQ(f.m->finishers, 4);
    }
}

TEST(ManagerRace, TheResultPanelListsTheWholeOrderAndFillsInTheRivalsAsTheyFinish) {
    RaceFixture f;
    f.seconds(3.2);
    const float end = 3 * kLap;
    // The blue car is over the line first; the player comes second, the green car close behind on
    // its last lap and the yellow one a lap down.
    f.travelled(f.rivals[0], end + 1);
    f.seconds(0.5);
    f.travelled(f.rivals[1], end - 30);
    f.travelled(f.rivals[2], end - kLap - 50);
    f.travelled(f.player, end + 0.5f);
    f.engine.frame();
    ASSERT_EQ(f.m->state, RaceState::Finished);
    const float blue = f.rivals[0]->finishTime, mine = f.player->finishTime;
    auto row = [&](int k) {
        const RaceResultRow* r = f.rows[k];
        return r->placeLabel->text + "|" + r->nameLabel->text + "|" + r->timeLabel->text;
    };
    auto say = [](const char* key) { return localizedFormat(key, {}); };
    EXPECT_EQ(row(0), "1|" + say("race.blue") + "|" + Manager_Race::RaceTime(blue));
    EXPECT_EQ(row(1), "2|" + say("race.you") + "|" + Manager_Race::RaceTime(mine));
    EXPECT_EQ(row(2), "3|" + say("race.green") + "|" + say("race.last_lap"));
    EXPECT_EQ(row(3), "4|" + say("race.yellow") + "|" + say("race.lap_down"));
    EXPECT_TRUE(f.rows[1]->nameLabel->color == f.m->playerNameColour) << "the player's own line stands out";
    EXPECT_TRUE(f.rows[1]->back->color == f.m->playerRowColour);
    EXPECT_TRUE(f.rows[0]->nameLabel->color == f.m->nameColour);
    EXPECT_TRUE(f.rows[0]->back->color == f.m->rowColour);
    EXPECT_TRUE(f.rows[0]->swatch->color == f.rivals[0]->colour) << "the car's paint beside its name";
    EXPECT_TRUE(f.rows[3]->swatch->color == f.rivals[2]->colour);
    // The green car crosses the line, then the yellow one passes it on the road: the green one keeps
    // its third place, and the yellow one's line says how far it still has to go.
    f.seconds(1.0);
    f.travelled(f.rivals[1], end + 2);
    f.travelled(f.rivals[2], end - 100);
    f.engine.frame();
    EXPECT_EQ(row(2), "3|" + say("race.green") + "|" + Manager_Race::RaceTime(f.rivals[1]->finishTime));
    EXPECT_GT(f.rivals[1]->finishTime, mine);
    EXPECT_EQ(row(3), "4|" + say("race.yellow") + "|" + say("race.last_lap"));
    f.travelled(f.rivals[2], end + 3);
    f.engine.frame();
    EXPECT_EQ(row(3), "4|" + say("race.yellow") + "|" + Manager_Race::RaceTime(f.rivals[2]->finishTime));
    EXPECT_EQ(row(1), "2|" + say("race.you") + "|" + Manager_Race::RaceTime(mine))
        << "the player's line stays as it was";
    EXPECT_EQ(f.m->finishPlace, 2);
}

TEST(ManagerRace, ACarStillRacingShowsHowManyLapsItIsDown) {
    RaceFixture f;  // the texts come from the localisation service
    // clang-format off
    const struct { bool finished; float time; int lapsDone; std::string text; } cases[] = {
        {true, 125.3f, 3, "2:05.3"},
        {false, 0, 2, localizedFormat("race.last_lap", {})},
        {false, 0, 1, localizedFormat("race.lap_down", {})},
        {false, 0, 0, localizedFormat("race.laps_down", {"2"})},
        {false, 0, -1, localizedFormat("race.laps_down", {"2"})}, // still behind the line on the grid
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Manager_Race::ResultGap(c.finished, c.time, c.lapsDone, 3), c.text) << c.lapsDone;
    EXPECT_NE(Manager_Race::ResultGap(false, 0, 2, 3), Manager_Race::ResultGap(false, 0, 1, 3));
}

TEST(ManagerRace, ARaceTimeReadsAsMinutesSecondsAndTenths) {
    // clang-format off
    const struct { float seconds; const char* text; } cases[] = {
        {0, "0:00.0"}, {9.96f, "0:10.0"}, {61.04f, "1:01.0"}, {165.34f, "2:45.3"}, {-3, "0:00.0"}, {600.05f, "10:00.1"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Manager_Race::RaceTime(c.seconds), c.text) << c.seconds;
}

TEST(ManagerRace, AShortCutPutsTheCarBackAndWarnsAndAKnockEndsNothing) {
    RaceFixture f;
    f.seconds(3.2);
    // Round the first corner, the player cuts across the infield into the band.
    f.player->gameObject()->transform()->setPosition({0, 0, 60});
    f.seconds(0.2);
    const float before = f.player->distance;
    f.player->gameObject()->transform()->setPosition({30, 0, 70});
    mission_failed::m_failed = true;
    CollisionDetect::gameOver = true;
    f.engine.frame();
    EXPECT_FALSE(mission_failed::m_failed);
    EXPECT_FALSE(CollisionDetect::gameOver) << "touching a rival or a wall is racing";
    EXPECT_EQ(f.m->shortCuts, 1);
    EXPECT_EQ(f.m->state, RaceState::Racing);
    EXPECT_TRUE(f.warning->activeSelf());
    const Vector3 back = f.player->gameObject()->transform()->position();
    EXPECT_NEAR(back.x, 0, 0.01) << "back on the line";
    EXPECT_NEAR(back.z, 60 - f.m->shortCutBack, 0.5) << "behind where it left the track";
    EXPECT_NEAR(f.player->distance, before - f.m->shortCutBack, 0.5);
    f.seconds(f.m->warningSeconds + 0.2);
    EXPECT_FALSE(f.warning->activeSelf());
}

}  // namespace
}  // namespace oto
