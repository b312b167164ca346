// How the player's car drives: top speed, pull from rest, brakes, turning circle, standing still and
// staying on its wheels in tight turns. The controls are the pedals' flags and the steering wheel's
// angle, as the on-screen controls set them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/vehicle/vehicle_audio.h"
#include "platform/audio/audio_source.h"
#include "tests/content/car/car_test_support.h"

namespace oto::car_test {
namespace {

// Radius of the circle that best fits points in the XZ plane (algebraic least squares: x² + z² +
// D x + E z + F = 0), so a path of any number of laps, whole or not, measures the same.
float fitCircleRadius(const std::vector<Vector3>& pts) {
    // Three normal equations for D, E and F, summed over the points; the fourth column is the
    // right-hand side. They need at least three points that are not on one line, otherwise a pivot
    // is zero.
    double a[3][4] = {};
    for (const Vector3& p : pts) {
        // The circle's equation is rearranged to D x + E z + F = -(x² + z²), which is linear in
        // the three unknowns.
        const double row[3] = {p.x, p.z, 1.0};
        const double rhs = -(double(p.x) * p.x + double(p.z) * p.z);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                a[i][j] += row[i] * row[j];
            a[i][3] += row[i] * rhs;
        }
    }
    for (int c = 0; c < 3; ++c) {  // Gauss-Jordan on the 3x3 normal equations
        int pivot = c;
        // Takes the largest remaining entry of the column as the pivot, which avoids dividing by a
        // tiny number and keeps rounding errors small.
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        std::swap(a[c], a[pivot]);
        // Clears the column in the rows above the pivot as well as below, so the matrix ends up
        // diagonal and each unknown takes a single division.
        for (int r = 0; r < 3; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 4; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    const double d = a[0][3] / a[0][0], e = a[1][3] / a[1][1], f = a[2][3] / a[2][2];
    // The centre is (-D/2, -E/2) and the squared radius D²/4 + E²/4 - F. A circle of radius 5
    // around (3, 4) has D = -6, E = -8 and F = 0, giving sqrt(9 + 16) = 5.
    return float(std::sqrt(d * d / 4 + e * e / 4 - f));
}

// Gives each test a loaded car that has come to rest. Tests that need a fresh car per case call
// TearDown and SetUp themselves, always in that order, so that the calls stay paired with the
// framework's own.
class CarDrivingTest : public CarTest {
  protected:
    void SetUp() override {
        CarTest::SetUp();
        loadCar();
        seconds(1.0f);  // settle on the springs
    }

    // Drives with full throttle until `kmh`; returns the seconds it took (or a large number).
    float accelerateTo(float kmh, float limitSeconds = 30.0f) {
        // The throttle is still on when this returns, so a caller that wants to brake or coast has
        // to clear it.
        VehicleStandardInput::gaz = 1;
        int n = 0;
        // The step limit ends the loop for a car that never gets there. The result is then about
        // limitSeconds, 30 by default, which fails an upper bound such as 8 s.
        while (speedKmh() < kmh && n < int(limitSeconds / kStep)) {
            steps(1);
            ++n;
        }
        return float(n) * kStep;
    }

    // Holds `kmh` with the gas pedal alone (on when slower, off when faster), as a player creeping
    // round a car park does.
    void holdSpeed(float kmh) { VehicleStandardInput::gaz = speedKmh() < kmh ? 1 : 0; }

    // The height of the unit right vector is the sine of the roll angle. Rounding can push it just
    // past 1, where asin would return NaN, hence the clamp.
    float rollDegrees() const {
        const Vector3 right = root->transform()->right();
        return std::asin(std::clamp(right.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Same method as the roll, with the forward vector: positive means nose up.
    float pitchDegrees() const {
        const Vector3 fwd = root->transform()->forward();
        return std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};

TEST_F(CarDrivingTest, FullThrottleReachesAHundredAndNoMore) {
    float top = 0;
    for (int i = 0; i < int(60 / kStep); ++i) {
        VehicleStandardInput::gaz = 1;
        steps(1);
        top = std::max(top, speedKmh());
        // Checked at every step, so a brief overshoot counts too, and the test stops at the first
        // one.
        ASSERT_LE(speedKmh(), 105.0f) << "at " << float(i) * kStep << " s";
    }
    std::printf("measured car_top_speed %.1f km/h\n", top);
    EXPECT_GE(top, 95.0f);
    // The car sets off along z, so x is its drift to the side.
    EXPECT_LT(std::fabs(rb->position().x), 2.0f) << "it runs straight";
}

TEST_F(CarDrivingTest, PullsFromRestToFiftyInACitycarTime) {
    const float t = accelerateTo(50.0f);
    std::printf("measured car_0_to_50 %.2f s\n", t);
    EXPECT_GE(t, 4.0f) << "a city car, not a rocket";
    EXPECT_LE(t, 8.0f);
    // An up vector with y above 0.99 leans less than about 8 degrees, whichever way it leans.
    EXPECT_GT(root->transform()->up().y, 0.99f) << "no wheelie, no squat to speak of";
}

TEST_F(CarDrivingTest, StopsFromFiftyWithinFifteenMetres) {
    accelerateTo(50.0f);
    VehicleStandardInput::gaz = 0;
    VehicleStandardInput::brake = 1;
    // Taken as the pedal goes down, so the distance holds no run-up.
    const Vector3 start = rb->position();
    int n = 0;
    // Ends at near standstill or after 10 simulated seconds, so a car that never stops can't hang
    // the test.
    while (vc->speed() > 0.05f && n++ < int(10 / kStep))
        steps(1);
    const float distance = glm::length(flat(rb->position() - start));
    std::printf("measured car_brake_50_to_0 %.2f m\n", distance);
    EXPECT_LE(distance, 15.0f);
    // From 50 km/h, 13.9 m/s, a stop in 8 m is a mean deceleration of about 12 m/s², and one in 15
    // m about 6.4 m/s².
    EXPECT_GE(distance, 8.0f) << "no grip beyond the tyres' friction";
    EXPECT_LT(std::fabs(rb->position().x - start.x), 0.3f) << "straight";
    EXPECT_GT(root->transform()->up().y, 0.99f);
    // Held on the brake it stays put.
    const Vector3 held = rb->position();
    // The brake flag is still set from above, so this measures sliding under braking and not free
    // rolling.
    seconds(2.0f);
    EXPECT_LT(glm::length(flat(rb->position() - held)), 0.02f);
}

TEST_F(CarDrivingTest, LiftingOffTheGasAtParkingPaceStopsTheCarWithinAFewMetres) {
    struct Case {
        float kmh;
        float maxMetres;
    };
    for (Case c : {Case{9.0f, 2.5f}, Case{15.0f, 6.0f}}) {
        SCOPED_TRACE(c.kmh);
        // The framework has already run SetUp once, so the old car is taken down first. Without a
        // fresh one, the second case would begin where the first ended.
        TearDown();
        SetUp();
        accelerateTo(c.kmh);
        VehicleStandardInput::gaz = 0;  // the foot lifted, no brake
        const Vector3 start = rb->position();
        int n = 0;
        while (vc->speed() > 0.05f && n++ < int(20 / kStep))
            steps(1);
        const float distance = glm::length(flat(rb->position() - start));
        std::printf("measured car_coast_%.0fkmh_to_0 %.2f m\n", c.kmh, distance);
        // The limits ask for a mean deceleration of at least about 1.25 m/s² from 9 km/h and 1.45
        // m/s² from 15 km/h.
        EXPECT_LE(distance, c.maxMetres);
        EXPECT_GE(distance, 0.5f) << "engine braking, not a brake pedal";
    }
}

TEST_F(CarDrivingTest, FullLockAtParkingSpeedTurnsATightCircleOnFourWheels) {
    struct Case {
        float wheelAngle;  // the steering wheel: positive turns left
        float yawSign;
    };
    // The signs are opposite: a negative wheel angle steers right, which is a positive yaw about
    // the upward axis.
    for (Case c : {Case{-steer::kFullLock, 1.0f}, Case{steer::kFullLock, -1.0f}}) {
        SCOPED_TRACE(c.wheelAngle);
        TearDown();
        SetUp();  // a fresh car for each direction
        steer::wheelAngle = c.wheelAngle;
        std::vector<Vector3> path;
        float yaw = 0, minUp = 1, maxRoll = 0;
        bool allGrounded = true;
        for (int i = 0; i < int(24 / kStep); ++i) {
            holdSpeed(10.0f);
            steps(1);
            // The first 8 s hold the pull from rest and the way into the turn, points that are off
            // the circle and would spoil the fit. The other 16 s are about 44 m at 10 km/h, more
            // than one lap even at a 6 m radius.
            if (float(i) * kStep < 8.0f)
                continue;  // into the circle
            path.push_back(flat(rb->position()));
            // A plain sum of the yaw rates without the time step. Only its sign is used, so it is
            // not an angle.
            yaw += rb->angularVelocity().y;
            minUp = std::min(minUp, root->transform()->up().y);
            maxRoll = std::max(maxRoll, std::fabs(rollDegrees()));
            for (const WheelData& wd : vc->wheelData)
                allGrounded = allGrounded && wd.grounded;
        }
        const float radius = fitCircleRadius(path);
        std::printf("measured car_turning_radius_10kmh %.2f m\n", radius);
        EXPECT_LT(radius, 6.0f);
        EXPECT_GT(radius, 3.0f) << "the wheelbase allows no tighter";
        EXPECT_GT(yaw * c.yawSign, 0.0f) << "turns the way the wheel is turned";
        EXPECT_GT(minUp, 0.99f);
        EXPECT_LT(maxRoll, 2.0f);
        EXPECT_TRUE(allGrounded);
        EXPECT_NEAR(speedKmh(), 10.0f, 3.0f);
    }
}

TEST_F(CarDrivingTest, ThrownIntoFullLockAtSpeedItSlidesButNeverTips) {
    for (float kmh : {30.0f, 60.0f, 90.0f}) {
        SCOPED_TRACE(kmh);
        TearDown();
        SetUp();
        accelerateTo(kmh);
        // Set in one go at full speed, with no gradual turning of the wheel: the harshest input
        // the steering can get.
        steer::wheelAngle = -steer::kFullLock;
        float minUp = 1, maxRoll = 0;
        for (int i = 0; i < int(6 / kStep); ++i) {
            // Works the gas only and never the brake, so the car may fall below the target speed
            // while it slides.
            holdSpeed(kmh);
            steps(1);
            minUp = std::min(minUp, root->transform()->up().y);
            maxRoll = std::max(maxRoll, std::fabs(rollDegrees()));
        }
        std::printf("measured car_max_roll_full_lock_%.0fkmh %.1f deg\n", kmh, maxRoll);
        EXPECT_GT(minUp, 0.95f);
        EXPECT_LT(maxRoll, 10.0f);
        // Counted once, after the last step. Unlike the tight circle test, this one lets a wheel
        // lift for a moment during the slide.
        int grounded = 0;
        for (const WheelData& wd : vc->wheelData)
            grounded += wd.grounded ? 1 : 0;
        EXPECT_EQ(grounded, 4) << "still on its wheels at the end";
    }
}

TEST_F(CarDrivingTest, AtRestItSettlesLevelAtItsDesignHeightAndDoesNotCreep) {
    // Settled within the fixture's first second: level, still, standing where the scene put it.
    EXPECT_LT(std::fabs(pitchDegrees()), 0.5f);
    EXPECT_LT(std::fabs(rollDegrees()), 0.5f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_NEAR(rb->position().y, 0.0f, 0.03f) << "the origin is on the ground between the axles";
    for (const WheelData& wd : vc->wheelData) {
        EXPECT_TRUE(wd.grounded);
        EXPECT_GT(wd.suspensionCompression, 0.2f) << "room to move both ways";
        EXPECT_LT(wd.suspensionCompression, 0.8f);
    }
    // A fresh reference after settling, so the five seconds below measure creep alone.
    const Vector3 start = rb->position();
    seconds(5.0f);
    EXPECT_LT(glm::length(flat(rb->position() - start)), 0.01f);
    EXPECT_LT(std::fabs(pitchDegrees()), 0.5f);
}

TEST_F(CarDrivingTest, ReversesAtAWalkingPaceTopSpeed) {
    float lowest = 0;
    for (int i = 0; i < int(20 / kStep); ++i) {
        // This flag drives the car backwards from rest, and the speed then reads negative, so the
        // top reverse speed is the lowest value seen.
        VehicleStandardInput::fren = 1;  // gas held with R selected
        steps(1);
        lowest = std::min(lowest, vc->speed());
    }
    EXPECT_LT(lowest, -6.0f);
    // Allows 2 percent over the car's own reverse limit.
    EXPECT_GE(lowest, -vc->maxSpeedReverse * 1.02f);
}

TEST_F(CarDrivingTest, TheEngineNoteIdlesAtRestAndRisesWithTheRevs) {
    VehicleAudio* audio = root->GetComponent<VehicleAudio>();
    ASSERT_NE(audio, nullptr);
    AudioSource* engineSound = child("Audio/Engine")->GetComponent<AudioSource>();
    ASSERT_EQ(audio->engine.audioSource.get(), engineSound) << "the engine note is the car's Audio/Engine";
    EXPECT_TRUE(engineSound->isPlaying());
    // Copied before driving off, because the source's pitch changes with the revs.
    const float idle = engineSound->pitch;
    EXPECT_NEAR(idle, audio->engine.idlePitch, 0.05f);
    accelerateTo(40.0f);
    EXPECT_GT(engineSound->pitch, idle + 0.2f);
    EXPECT_GE(audio->m_gear, 2) << "the automatic has shifted up by 40 km/h";
}

TEST_F(CarDrivingTest, TouchesReachTheCarsMissionFlags) {
    // Describes a box standing on the ground: it is 1.2 m high, so its centre is at 0.6 m. With
    // trigger set, the car can pass through it and still be noticed.
    auto block = [](const char* name, const char* tag, float x, float z, bool trigger) {
        Json box = {{"type", "BoxCollider"}, {"size", {1.0, 1.2, 1.0}}};
        if (trigger)
            box["isTrigger"] = true;
        return Json{{"name", name},
                    {"tag", tag},
                    {"transform", {{"position", {x, 0.6, z}}}},
                    {"components", Json::array({box})}};
    };
    struct Case {
        const char* what;
        Json obstacle;
        bool gameOver, failed;
    };
    // All of them stand 8 m straight ahead, so the tag and the trigger setting alone decide which
    // flag is expected. The plain wall shows that a collision by itself sets neither.
    const Case cases[] = {
        {"an obstacle", block("Cone", "engel", 0, 8, false), true, false},
        {"a traffic car", block("Traffic", "TrafficCar", 0, 8, false), true, false},
        {"a plain wall", block("Wall", "Untagged", 0, 8, false), false, false},
        {"a fail volume", block("OutOfBounds", "fail", 0, 8, true), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        // The base class's SetUp, because the one in this fixture would load a car without the
        // obstacle.
        CarTest::SetUp();
        loadCar(Json::object(), Json::array({c.obstacle}));
        CollisionDetect::gameOver = true;  // a previous level's flags: the car's start clears them
        mission_failed::m_failed = true;
        // Enough for the car's start to run while the obstacle is still well ahead, so the flags
        // checked next can't come from a touch.
        steps(2);
        EXPECT_FALSE(CollisionDetect::gameOver);
        EXPECT_FALSE(mission_failed::m_failed);
        // At 12 km/h, 5 s would cover about 16 m, which leaves plenty for pulling away and still
        // reaching the box.
        for (int i = 0; i < int(5 / kStep); ++i) {
            holdSpeed(12.0f);
            steps(1);
        }
        EXPECT_EQ(CollisionDetect::gameOver, c.gameOver);
        EXPECT_EQ(mission_failed::m_failed, c.failed);
    }
    // Statics outlive the test, so what the last case set must not be left for the next one.
    CollisionDetect::gameOver = false;
    mission_failed::m_failed = false;
}

TEST_F(CarDrivingTest, VisibleWheelsSitOnTheGroundUnderTheArches) {
    for (const char* name : {"FL", "FR", "RL", "RR"}) {
        SCOPED_TRACE(name);
        GameObject* wheel = child(std::string("Wheels/") + name);
        ASSERT_NE(wheel, nullptr);
        // A world position. It can be compared with the car's own dimensions because the car has
        // settled at the origin and is not turned.
        const Vector3 p = wheel->transform()->position();
        EXPECT_NEAR(p.y, 0.30f, 0.03f) << "a 0.31 m wheel on the ground";
        // Absolute values let one number serve both sides, and the same goes for front and rear
        // below: 1.52 m between left and right, 2.55 m between the axles.
        EXPECT_NEAR(std::fabs(p.x), 0.76f, 0.02f);
        EXPECT_NEAR(std::fabs(p.z), 1.275f, 0.02f);
        GameObject* caliper = child(std::string("Wheels/") + name + "_Caliper");
        ASSERT_NE(caliper, nullptr);
        EXPECT_LT(glm::length(caliper->transform()->position() - p), 0.002f)
            << "the brake stays in its wheel";
    }
}

}  // namespace
}  // namespace oto::car_test
