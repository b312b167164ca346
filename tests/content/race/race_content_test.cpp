// The shipped Race scene played in the engine: the rivals alone, the countdown, a stuck rival, the
// player's short cut and wrong way, and a scripted player who drives three laps through the keys.
// The lap times it prints (OTOPARK_RACE_TIMES=1) are the ones the race's tuning is written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/controls/keyboard_controls.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/localization/localization_keys.h"
#include "game/localization/localization_service.h"
#include "game/missions/mission_failed.h"
#include "game/modes/race_manager.h"
#include "game/race/race_driver.h"
#include "game/race/race_engine_note.h"
#include "game/race/race_line.h"
#include "game/race/race_progress.h"
#include "game/services/services_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStartMoney = 17500;
const char* const kRivals[] = {"Rival_1", "Rival_2", "Rival_3"};

class RaceSession {
  public:
    explicit RaceSession(bool lean = true) {
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.lean = lean;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        registerInLevelTypes();
        registerServicesTypes();
        Log::setStderr(false);
        Log::clear();
        loaded = engine->loadSceneNow("Race");
        manager = engine->findObjectOfType<Manager_Race>();
        keys = engine->findObjectOfType<KeyboardControls>();
        line = engine->findObjectOfType<RaceLine>();
        if (GameObject* car = engine->find("Car_0 (1)")) {
            controller = car->GetComponent<VehicleController>();
            body = car->GetComponent<Rigidbody>();
            progress = car->GetComponent<RaceProgress>();
        }
        for (const char* name : kRivals)
            if (GameObject* r = engine->find(name))
                rivals.push_back(r->GetComponent<RaceDriver>());
    }
    ~RaceSession() {
        test::endEngine(engine);
        Log::setStderr(true);
    }
    RaceSession(const RaceSession&) = delete;
    RaceSession& operator=(const RaceSession&) = delete;

    bool whole() const {
        return loaded && manager && keys && line && line->valid() && controller && body && progress &&
               rivals.size() == 3 && std::all_of(rivals.begin(), rivals.end(), [](auto* r) { return r; });
    }
    void key(KeyCode k, bool down) {
        bool& held = m_held[int(k) & 0xff];
        if (held == down)
            return;
        held = down;
        if (record)
            std::fprintf(record, "{\"t\": %.4f, \"type\": \"key\", \"key\": \"%s\", \"down\": %s}\n", time,
                         k == KeyCode::W   ? "W"
                         : k == KeyCode::S ? "S"
                         : k == KeyCode::A ? "A"
                                           : "D",
                         down ? "true" : "false");
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = k;
        e.down = down;
        inputSystem().push(e);
    }
    void frame() {
        engine->frame(kFrame);
        time += kFrame;
    }
    void seconds(double s) {
        for (double end = time + s; time < end - 1e-9;)
            frame();
    }
    RaceProgress* of(RaceDriver* d) const { return d->GetComponent<RaceProgress>(); }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    Manager_Race* manager = nullptr;
    KeyboardControls* keys = nullptr;
    RaceLine* line = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    RaceProgress* progress = nullptr;
    std::vector<RaceDriver*> rivals;
    double time = 0;
    // Where the keys pressed go as a runner script (--input), to watch the drive in a window.
    FILE* record = nullptr;

  private:
    bool m_held[256] = {};
};

std::string logText() {
    std::string out;
    for (const auto& l : Log::lines())
        out += l.message + "\n";
    return out;
}

bool timesWanted() {
    return std::getenv("OTOPARK_RACE_TIMES") != nullptr;
}

TEST(RaceContent, TheRivalsDriveThreeLapsOnTheirOwnInTheOrderOfTheirPace) {
    RaceSession s;
    ASSERT_TRUE(s.whole()) << logText();
    std::vector<std::vector<double>> laps(3);
    double goAt = -1;
    while (s.time < 260 &&
           !std::all_of(s.rivals.begin(), s.rivals.end(), [&](auto* r) { return s.of(r)->finished; })) {
        s.frame();
        if (goAt < 0 && s.manager->state == RaceState::Racing)
            goAt = s.time;
        for (size_t i = 0; i < 3; ++i) {
            RaceProgress* p = s.of(s.rivals[i]);
            if (int(laps[i].size()) < std::min(p->LapsDone(), 3))
                laps[i].push_back(s.time - goAt);
        }
    }
    double finish[3];
    for (size_t i = 0; i < 3; ++i) {
        RaceProgress* p = s.of(s.rivals[i]);
        ASSERT_TRUE(p->finished) << kRivals[i] << " after " << s.time << " s, " << p->distance << " m";
        finish[i] = p->finishTime;
        EXPECT_EQ(s.rivals[i]->resets, 0) << kRivals[i] << " needed putting back on the line";
        // A sane pace: no lap slower than a crawl round the 700 m, none faster than the car can go.
        double last = 0;
        for (double t : laps[i]) {
            EXPECT_GT(t - last, 30.0) << kRivals[i];
            EXPECT_LT(t - last, 80.0) << kRivals[i];
            last = t;
        }
        if (timesWanted())
            std::printf("%s laps %.1f %.1f %.1f s, finished %.1f s\n", kRivals[i], laps[i][0],
                        laps[i][1] - laps[i][0], laps[i][2] - laps[i][1], finish[i]);
    }
    EXPECT_LT(finish[0], finish[1]) << "the quickest rival ahead of the middle one";
    EXPECT_LT(finish[1], finish[2]) << "the middle one ahead of the slowest";
    EXPECT_EQ(s.manager->finishers, 3);
    EXPECT_EQ(s.manager->state, RaceState::Racing)
        << "the player has not finished: the race goes on for them";
    EXPECT_EQ(Prefs::GetInt("money", kStartMoney), kStartMoney)
        << "nothing paid to a player who did not race";
}

TEST(RaceContent, EveryRivalIsHeardByItsEngineRisingWithItsSpeedAndQuieterThanThePlayer) {
    RaceSession s(false);  // heard: not lean
    ASSERT_TRUE(s.whole()) << logText();
    GameObject* engine = s.engine->find("Car_0 (1)/Audio/Engine");
    ASSERT_NE(engine, nullptr);
    const AudioSource* mine = engine->GetComponent<AudioSource>();
    ASSERT_NE(mine, nullptr);
    s.seconds(1.0);
    std::vector<float> grid;
    for (RaceDriver* r : s.rivals) {
        const RaceEngineNote* note = r->GetComponent<RaceEngineNote>();
        ASSERT_NE(note, nullptr) << r->gameObject()->name;
        const AudioSource* src = note->source.get();
        ASSERT_NE(src, nullptr) << r->gameObject()->name;
        EXPECT_TRUE(src->isPlaying()) << r->gameObject()->name << " idles on the grid";
        EXPECT_FLOAT_EQ(src->spatialBlend, 1.0f) << "placed in the world";
        EXPECT_NE(src->gameObject(), engine) << "its own source";
        grid.push_back(src->pitch);
    }
    s.key(KeyCode::W, true);
    s.seconds(9.0);  // GO at 3 s, six seconds of racing
    for (size_t i = 0; i < 3; ++i) {
        const RaceEngineNote* note = s.rivals[i]->GetComponent<RaceEngineNote>();
        const AudioSource* src = note->source.get();
        EXPECT_GT(s.rivals[i]->GetComponent<VehicleController>()->speed(), 8.0f) << kRivals[i];
        EXPECT_GT(src->pitch, grid[i] + 0.2f) << kRivals[i] << " revs up on its way";
        EXPECT_LT(src->volume, mine->volume) << kRivals[i] << " under the player's own engine";
        EXPECT_GT(src->volume, 0.0f) << kRivals[i];
    }
}

TEST(RaceContent, ALeanRunHearsNoRival) {
    RaceSession s;  // lean
    ASSERT_TRUE(s.whole()) << logText();
    s.seconds(4.0);
    for (RaceDriver* r : s.rivals) {
        const RaceEngineNote* note = r->GetComponent<RaceEngineNote>();
        ASSERT_NE(note, nullptr);
        EXPECT_FALSE(note->enabled()) << "nothing is heard: the note costs nothing";
        EXPECT_FALSE(note->source->isPlaying());
    }
}

TEST(RaceContent, TheCountdownHoldsEveryCarUntilGoEvenWithTheGasDown) {
    RaceSession s;
    ASSERT_TRUE(s.whole()) << logText();
    s.frame();
    std::vector<Vector3> start;
    start.push_back(s.body->position());
    for (RaceDriver* r : s.rivals)
        start.push_back(r->GetComponent<Rigidbody>()->position());
    s.key(KeyCode::W, true);
    s.seconds(2.8);
    ASSERT_EQ(s.manager->state, RaceState::Countdown);
    auto moved = [&](size_t i) {
        const Rigidbody* b = i == 0 ? s.body : s.rivals[i - 1]->GetComponent<Rigidbody>();
        const Vector3 d = b->position() - start[i];
        return std::hypot(d.x, d.z);
    };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LT(moved(i), 0.15) << "car " << i << " on the grid";
    EXPECT_EQ(s.rivals[0]->state, RaceDriverState::Held);
    s.seconds(2.0);
    EXPECT_EQ(s.manager->state, RaceState::Racing);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(moved(i), 3.0) << "car " << i << " away at GO";
    EXPECT_GT(s.controller->speed(), 3.0f) << "the player's gas drives once the race is on";
}

TEST(RaceContent, ARivalStuckAgainstTheBarrierBacksOffAndOneOnItsRoofIsPutBackOnTheLine) {
    RaceSession s;
    ASSERT_TRUE(s.whole()) << logText();
    s.seconds(5.0);
    RaceDriver* stuck = s.rivals[2];
    Rigidbody* rb = stuck->GetComponent<Rigidbody>();
    // Nose first at the outside barrier of the main straight (the outside is to the left, -X).
    rb->setPosition({-9.0f, 0.3f, 40.0f});
    rb->setRotation(Quat::Euler(0, 270, 0));
    rb->setVelocity({0, 0, 0});
    rb->setAngularVelocity({0, 0, 0});
    s.seconds(0.1);
    stuck->GetComponent<RaceProgress>()->Relocate();
    const float from = stuck->GetComponent<RaceProgress>()->distance;
    s.seconds(12.0);
    RaceProgress* p = stuck->GetComponent<RaceProgress>();
    EXPECT_GE(stuck->recoveries + stuck->resets, 1) << "it noticed it was stuck";
    EXPECT_EQ(stuck->state, RaceDriverState::Driving);
    EXPECT_LT(std::abs(p->lateral), 6.0f) << "back on the track";
    EXPECT_GT(p->distance - from, 60.0f) << "and on its way round";
    const Vector3 nose = stuck->transform()->forward();
    EXPECT_GT(Vec3::Dot(Vector3(nose.x, 0, nose.z), s.line->DirectionAt(p->along)), 0.7f) << "the right way";

    // On its roof a little way ahead on the track, backing off gets it nowhere: the last resort
    // puts it back on the line, on its wheels.
    RaceDriver* rolled = s.rivals[1];
    Rigidbody* rolledBody = rolled->GetComponent<Rigidbody>();
    RaceProgress* rp = rolled->GetComponent<RaceProgress>();
    const int resetsBefore = rolled->resets;
    const Vector3 at = s.line->PointAt(rp->along + 30.0f);
    rolledBody->setPosition({at.x, 1.0f, at.z});
    rolledBody->setRotation(Quat::Euler(0, 0, 180));
    rolledBody->setVelocity({0, 0, 0});
    rolledBody->setAngularVelocity({0, 0, 0});
    s.seconds(rolled->resetSeconds + 3.0);
    EXPECT_EQ(rolled->resets, resetsBefore + 1) << "put back once";
    EXPECT_GT(rolled->transform()->up().y, 0.9f) << "on its wheels";
    EXPECT_LT(std::abs(rp->lateral), 3.0f) << "on the line";
    EXPECT_EQ(rolled->state, RaceDriverState::Driving);
}

TEST(RaceContent, AShortCutPutsThePlayerBackAndDrivingTheWrongWayWarns) {
    RaceSession s;
    ASSERT_TRUE(s.whole()) << logText();
    GameObject* warning = s.engine->find("Canvas/Warning", true);
    ASSERT_NE(warning, nullptr);
    s.seconds(4.0);
    // Into the no-short-cut band inside the first corner.
    const float before = s.progress->distance;
    s.body->setPosition({11.5f, 0.3f, 140.0f});
    s.seconds(0.5);
    EXPECT_EQ(s.manager->shortCuts, 1) << "the band put the car back";
    EXPECT_FALSE(mission_failed::m_failed);
    EXPECT_TRUE(warning->activeInHierarchy());
    EXPECT_LT(std::abs(s.progress->lateral), 1.0f);
    EXPECT_LE(s.progress->distance, before + 1.0f) << "no metres gained";
    // Turned round on the main straight, driving back down it.
    s.seconds(4.0);
    s.body->setPosition({0.0f, 0.3f, 60.0f});
    s.body->setRotation(Quat::Euler(0, 180, 0));
    s.body->setVelocity({0, 0, 0});
    s.key(KeyCode::W, true);
    s.seconds(3.0);
    EXPECT_GE(s.manager->againstFor, s.manager->wrongWaySeconds);
    EXPECT_TRUE(warning->activeInHierarchy());
    EXPECT_EQ(s.engine->find("Canvas/Warning/Line", true)->GetComponent<Text>()->text,
              localizedFormat(LocalizationKeys::raceWrongWay, {}));
    EXPECT_EQ(s.manager->state, RaceState::Racing) << "a warning, not the end of the race";
}

// The player through the keys: steers for a point ahead on the racing line (pure pursuit) with A
// and D, keeps to a speed from the line's bends with W and S, and moves over to pass a car ahead.
struct PlayerDrive {
    double laps[3] = {0, 0, 0};
    bool finished = false;
    int place = 0;
    int money = 0;
    double seconds = 0;
    // The result panel's finishing order as the player first sees it: name and time of each line.
    std::vector<std::string> names, times;
    float finishTime = 0;
    std::string shownPrize;  // the prize on the panel once it has counted up
    // The texts the panel should read, in the language of the run: the player's name, the whole
    // field's names, and what a car still racing shows.
    std::string you;
    std::vector<std::string> field, behind;
    bool hudCleared = false;  // the pause button and the dashboard made way for the panel
};

PlayerDrive drivePlayer(double grip, double top, double brake) {
    RaceSession s;
    PlayerDrive out;
    if (!s.whole()) {
        ADD_FAILURE() << logText();
        return out;
    }
    const RaceLine& l = *s.line;
    // The driver's speed at each point: what `grip` allows in its bend, braking at `brake` for it.
    const size_t n = l.points.size();
    std::vector<double> v(n, top);
    for (size_t i = 0; i < n; ++i) {
        double k = 0;
        for (int j = -3; j <= 3; ++j)
            k = std::max(k, double(std::abs(l.curvature[(i + n + size_t(j + 3) - 3) % n])));
        if (k > 1e-5)
            v[i] = std::min(top, std::sqrt(grip / k));
    }
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = n; i-- > 0;) {
            const size_t j = (i + 1) % n;
            const double ds = j ? l.s[j] - l.s[i] : l.length - l.s[i];
            v[i] = std::min(v[i], std::sqrt(v[j] * v[j] + 2 * brake * ds));
        }
    const double maxSteer = s.controller->maxSteerAngle, wheelbase = 2.55;
    // OTOPARK_RACE_SCRIPT=file: the careful player's keys as a script for `otopark --input`.
    const char* scriptPath = std::getenv("OTOPARK_RACE_SCRIPT");
    if (scriptPath && grip == 5.0)
        s.record = std::fopen(scriptPath, "w");
    int lapsSeen = 0;
    double goAt = -1;
    double side = 0;  // m right of the line the player steers for
    while (s.time < 300 && s.manager->state != RaceState::Finished) {
        if (goAt < 0 && s.manager->state == RaceState::Racing)
            goAt = s.time;
        const Vector3 pos = s.body->position();
        const Vector3 facing = s.body->gameObject()->transform()->forward();
        const double heading = std::atan2(facing.x, facing.z);
        const double speed = s.controller->speed();
        const double ahead = std::clamp(5.0 + 0.5 * speed, 6.0, 18.0);
        // A car close ahead in the way is passed on the side away from it, as a player does.
        double wantSide = 0;
        for (RaceDriver* r : s.rivals) {
            const RaceProgress* o = s.of(r);
            const double gap = o->distance - s.progress->distance;
            if (gap > 0 && gap < 20 && std::abs(o->lateral - s.progress->lateral) < 2.6)
                wantSide = o->lateral > 0 ? -3.0 : 3.0;
        }
        side += std::clamp(wantSide - side, -2.0 * kFrame, 2.0 * kFrame);
        const Vector3 dir = l.DirectionAt(s.progress->along + float(ahead));
        const Vector3 aim =
            l.PointAt(s.progress->along + float(ahead)) + Vector3(dir.z, 0, -dir.x) * float(side);
        const double dx = aim.x - pos.x, dz = aim.z - pos.z;
        const double lx = dx * std::cos(heading) - dz * std::sin(heading);
        const double lz = dx * std::sin(heading) + dz * std::cos(heading);
        const double alpha = std::atan2(lx, lz);
        const double steerDeg = std::atan(2 * wheelbase * std::sin(alpha) / ahead) * 180 / M_PI;
        // The keys' wheel: positive is left; full lock is 500 degrees of wheel.
        const double wanted = std::clamp(-steerDeg / maxSteer * 500.0, -500.0, 500.0);
        s.key(KeyCode::A, wanted > s.keys->keyAngle + 12);
        s.key(KeyCode::D, wanted < s.keys->keyAngle - 12);
        const float at = s.progress->along + float(std::max(speed, 0.0) * 0.3);
        const auto it = std::upper_bound(l.s.begin(), l.s.end(), l.Wrap(at));
        const double target = v[size_t(std::max<long>(0, long(it - l.s.begin()) - 1))];
        s.key(KeyCode::W, speed < target - 0.3);
        s.key(KeyCode::S, speed > target + 1.2);
        s.frame();
        if (lapsSeen < std::min(s.progress->LapsDone(), 3))
            out.laps[lapsSeen++] = s.time - goAt;
    }
    for (KeyCode k : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D})
        s.key(k, false);
    if (s.record)
        std::fclose(s.record);
    s.record = nullptr;
    out.finished = s.manager->state == RaceState::Finished;
    out.place = s.manager->finishPlace;
    out.finishTime = s.progress->finishTime;
    out.you = localizedFormat("race.you", {});
    out.field = {out.you, localizedFormat("race.blue", {}), localizedFormat("race.green", {}),
                 localizedFormat("race.yellow", {})};
    out.behind = {localizedFormat("race.last_lap", {}), localizedFormat("race.lap_down", {})};
    for (int k = 1; k <= 4; ++k) {
        const std::string row = "Canvas/RaceResult/Order/Row_" + std::to_string(k) + "/";
        const GameObject* name = s.engine->find(row + "Name", true);
        const GameObject* time = s.engine->find(row + "Time", true);
        out.names.push_back(name && name->activeInHierarchy() ? name->GetComponent<Text>()->text : "");
        out.times.push_back(time && time->activeInHierarchy() ? time->GetComponent<Text>()->text : "");
    }
    const GameObject* dashboard = s.engine->find("Canvas/Dashboard", true);
    const GameObject* pause = s.engine->find("Canvas/PauseButton", true);
    out.hudCleared = dashboard && pause && !dashboard->activeInHierarchy() && !pause->activeInHierarchy();
    out.seconds = s.time - goAt;
    if (timesWanted())
        for (RaceDriver* r : s.rivals)
            std::printf("  %s %s %.1f m, finished at %.1f s\n", r->gameObject()->name.c_str(),
                        s.of(r)->finished ? "finished" : "not yet", s.of(r)->distance, s.of(r)->finishTime);
    s.seconds(2.0);
    out.money = Prefs::GetInt("money", kStartMoney);
    if (const GameObject* label = s.engine->find("Canvas/RaceResult/Money", true))
        out.shownPrize = label->GetComponent<Text>()->text;
    return out;
}

TEST(RaceContent, AScriptedPlayerThroughTheKeysFinishesAndIsPaidForThePlaceOnce) {
    // clang-format off
    const struct { const char* who; double grip, top, brake; int worstPlace; } drivers[] = {
        {"a newcomer", 3.0, 20.0, 3.0, 3},
        {"a careful player", 5.0, 26.0, 4.0, 2},
        // Through the keys and round the traffic of the start, the line taken at the car's limit;
        // on the current tuning this wins, and the quickest rival is never beaten by much.
        {"a clean race", 7.5, 32.0, 6.0, 2},
    };
    // clang-format on
    const int prizes[] = {2500, 1500, 900, 400};
    int lastPlace = 5;
    for (const auto& d : drivers) {
        const PlayerDrive r = drivePlayer(d.grip, d.top, d.brake);
        ASSERT_TRUE(r.finished) << d.who << " after " << r.seconds << " s";
        EXPECT_GE(r.place, 1) << d.who;
        EXPECT_LE(r.place, d.worstPlace) << d.who;
        EXPECT_LE(r.place, lastPlace) << d.who << " did no better than a slower driver";
        lastPlace = r.place;
        EXPECT_EQ(r.money, kStartMoney + prizes[std::clamp(r.place, 1, 4) - 1])
            << d.who << ": paid once, by place";
        EXPECT_EQ(r.shownPrize, std::to_string(prizes[std::clamp(r.place, 1, 4) - 1]))
            << d.who << ": the panel counts up to what was paid";
        // The whole field on the result panel, the player on the line of their place with their time,
        // every rival by the name of its colour, a time or how far it still has to go beside it.
        ASSERT_EQ(r.names.size(), 4u);
        EXPECT_EQ(r.names[size_t(std::clamp(r.place, 1, 4) - 1)], r.you) << d.who;
        EXPECT_EQ(r.times[size_t(std::clamp(r.place, 1, 4) - 1)], Manager_Race::RaceTime(r.finishTime))
            << d.who;
        std::vector<std::string> names(r.names);
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected(r.field);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << d.who;
        for (size_t k = 0; k < 4; ++k) {
            const std::string& t = r.times[k];
            const bool time = t.size() >= 6 && t[t.size() - 2] == '.';
            const bool behind = std::find(r.behind.begin(), r.behind.end(), t) != r.behind.end();
            EXPECT_TRUE(time || behind) << d.who << ": line " << k + 1 << " \"" << t << "\"";
            EXPECT_EQ(time, k + 1 <= size_t(r.place)) << d.who << ": the cars behind are still racing";
        }
        EXPECT_TRUE(r.hudCleared) << d.who;
        if (timesWanted())
            std::printf("%s (grip %.1f, top %.0f): laps %.1f %.1f %.1f s, place %d\n", d.who, d.grip, d.top,
                        r.laps[0], r.laps[1] - r.laps[0], r.laps[2] - r.laps[1], r.place);
    }
}

}  // namespace
}  // namespace oto
