// The car's physics costs.
//   figure vehicle_step_vs_raycast_vehicle  one step of the reference car driving a circle on a plane
//                                           among 200 static boxes (controller, wheel colliders,
//                                           Bullet step, frame work), divided by one step of Bullet's
//                                           own btRaycastVehicle with the same chassis, mass and wheels
//                                           in the same scene; measured side by side, interleaved
//   figure vehicle_sim_speed                simulated seconds per CPU second for the reference car
//                                           driving a 60 s scripted course on a plane at 60 frames a
//                                           second (50 physics steps and 60 frames per second)
//   figure car_step_us                      what one more car adds to a physics step: 17 reference
//                                           cars against 1, each driving its own circle on the plane
//                                           (a frame of one step each; median of 7 runs of 200 steps)
//   figure traffic_wheel_car_step_us        the same with the 16 extra cars as traffic cars (the cheap
//                                           wheel mode)
//   figure static_5000_step_us              one frame of one physics step of the reference car driving
//                                           its circle among 5,000 static boxes (none near the circle)
// The timed figures also come as <name>_per_ref (bench_support.h).
#include <benchmark/benchmark.h>
#include <time.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/systems/engine_systems.h"

namespace oto {
namespace {

constexpr float kStep = 0.02f;
constexpr int kBoxes = 200;
constexpr float kGroundHalf = 500;
constexpr float kCircleSpeed = 10;  // m/s

struct Box {
    Vector3 position, size;
};

// 200 crates and walls on a ring 60..150 m out, clear of the circle the cars drive.
std::vector<Box> sceneBoxes() {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> angle(0, 2 * Mathf::PI), radius(60, 150), size(0.5f, 4.0f);
    std::vector<Box> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        const float a = angle(rng), r = radius(rng);
        const Vector3 s{size(rng), size(rng) * 0.5f, size(rng)};
        boxes.push_back({{r * std::cos(a), s.y * 0.5f, r * std::sin(a)}, s});
    }
    return boxes;
}

// ---- our car ---------------------------------------------------------------------------------------------

// `boxes` static boxes on the ring (the 200 of sceneBoxes when 200, else a grid of that many),
// `cars` cars 40 m apart, the first one "Car"; the others are traffic cars when `traffic`.
struct OurWorld {
    std::unique_ptr<Engine> engine;
    VehicleController* car = nullptr;
    std::vector<VehicleController*> cars;

    explicit OurWorld(double frameStep = kStep, bool withBoxes = true, int carCount = 1, bool traffic = false,
                      int gridBoxes = 0) {
        Log::setStderr(false);
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        cfg.frameStep = frameStep;
        engine = std::make_unique<Engine>(std::move(cfg));
        installEngineSystems(*engine);
        registerVehicleTypes();
        PhysicsWorld::install(*engine);
        const float h = kGroundHalf;
        Json objects = Json::array();
        objects.push_back(
            {{"name", "Ground"},
             {"components", Json::array({{{"type", "MeshCollider"},
                                          {"sharedMesh",
                                           {{"vertices", {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}},
                                            {"triangles", {0, 2, 1, 0, 3, 2}}}}}})}});
        for (const Box& b : withBoxes ? sceneBoxes() : std::vector<Box>{})
            objects.push_back({{"name", "Box"},
                               {"transform", {{"position", {b.position.x, b.position.y, b.position.z}}}},
                               {"components", Json::array({{{"type", "BoxCollider"},
                                                            {"size", {b.size.x, b.size.y, b.size.z}}}})}});
        // A grid of small boxes 10 m apart outside the cars' circles (|x| or |z| beyond 200 m).
        for (int i = 0; i < gridBoxes; ++i) {
            const int side = 100, row = i / side, col = i % side;
            const float x = -495.0f + float(col) * 10.0f, z = 205.0f + float(row % 30) * 9.5f;
            objects.push_back(
                {{"name", "Crate"},
                 {"transform", {{"position", {x, 0.5, row < 30 ? z : -z}}}},
                 {"components", Json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}})}});
        }
        for (int i = 0; i < carCount; ++i) {
            const float x = float(i % 5) * 40.0f - 80.0f, z = float(i / 5) * 40.0f - 60.0f;
            Json c = {{"prefab", "vehicle/reference_car.json"},
                      {"name", i == 0 ? std::string("Car") : "Car " + std::to_string(i)},
                      {"transform", {{"position", {i == 0 ? 0.0f : x, 0.05, i == 0 ? 0.0f : z}}}}};
            objects.push_back(c);
        }
        engine->loadSceneFromJson({{"name", "Bench"}, {"objects", objects}}, "bench_vehicle.json");
        car = engine->find("Car")->GetComponent<VehicleController>();
        cars.push_back(car);
        for (int i = 1; i < carCount; ++i) {
            VehicleController* other =
                engine->find("Car " + std::to_string(i))->GetComponent<VehicleController>();
            if (traffic)
                other->setTrafficMode(true);
            cars.push_back(other);
        }
        Log::setStderr(true);
    }

    // A 10 m/s circle on a tenth of the lock or so: the driver holds the speed.
    void drive() {
        for (VehicleController* c : cars) {
            c->throttleInput = Mathf::Clamp((kCircleSpeed - c->speed()) * 0.5f, 0.0f, 1.0f);
            c->steerInput = 0.3f;
        }
    }
    void step() {
        drive();
        engine->frame(kStep);
    }
};

// ---- Bullet's raycast vehicle in the same scene ----------------------------------------------------------

struct BulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btTriangleMesh groundMesh;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    btBoxShape chassisBox{btVector3(0.9f, 0.7f, 2.1f)};
    btCompoundShape chassisShape;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    btRigidBody* addBody(float mass, btCollisionShape* shape, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(pose));
        bodies.push_back(std::make_unique<btRigidBody>(mass, states.back().get(), shape, inertia));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    BulletWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const float h = kGroundHalf;
        groundMesh.addTriangle({-h, 0, -h}, {h, 0, h}, {h, 0, -h});
        groundMesh.addTriangle({-h, 0, -h}, {-h, 0, h}, {h, 0, h});
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        btTransform pose;
        pose.setIdentity();
        addBody(0, groundShape.get(), pose);
        for (const Box& b : sceneBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            pose.setOrigin({b.position.x, b.position.y, b.position.z});
            addBody(0, shapes.back().get(), pose);
        }

        // The reference car: its centre of mass at wheel-centre height, the body box 0.4 m above.
        btTransform boxPose;
        boxPose.setIdentity();
        boxPose.setOrigin({0, 0.4f, 0});
        chassisShape.addChildShape(boxPose, &chassisBox);
        pose.setOrigin({0, 0.55f + 0.05f, 0});
        chassis = addBody(1200, &chassisShape, pose);
        chassis->setActivationState(DISABLE_DEACTIVATION);

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 35000.0f / 1200.0f;  // per kg of the chassis: 35 kN/m per wheel
        tuning.m_suspensionDamping = 4500.0f / 1200.0f;
        tuning.m_suspensionCompression = 4500.0f / 1200.0f;
        tuning.m_maxSuspensionTravelCm = 30;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 1e6f;
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        world.addAction(vehicle.get());
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        for (float z : {1.3f, -1.3f})
            for (float x : {-0.78f, 0.78f}) {
                btWheelInfo& w = vehicle->addWheel({x, 0, z}, down, axle, 0.3f, 0.33f, tuning, z > 0);
                w.m_rollInfluence = 0.2f;
            }
    }

    void step() {
        const float speed = vehicle->getCurrentSpeedKmHour() / 3.6f;
        const float force = Mathf::Clamp((kCircleSpeed - speed) * 0.5f, 0.0f, 1.0f) * 2000.0f;
        for (int i = 0; i < 4; ++i)
            vehicle->applyEngineForce(force, i);
        vehicle->setSteeringValue(0.3f * 35.0f * Mathf::Deg2Rad, 0);
        vehicle->setSteeringValue(0.3f * 35.0f * Mathf::Deg2Rad, 1);
        world.stepSimulation(kStep, 0, kStep);
    }
};

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The 60 s course: launch, slalom, brake, circle, handbrake turn, reverse, stop.
void courseInputs(VehicleController& car, float t) {
    car.throttleInput = car.brakeInput = car.handbrakeInput = car.steerInput = 0;
    if (t < 10) {
        car.throttleInput = 1;
    } else if (t < 20) {
        car.throttleInput = 0.6f;
        car.steerInput = std::sin(t * 2.0f) * 0.6f;
    } else if (t < 25) {
        car.brakeInput = 1;
    } else if (t < 40) {
        car.throttleInput = 0.5f;
        car.steerInput = 0.7f;
    } else if (t < 45) {
        car.throttleInput = 0.3f;
        car.steerInput = -1;
        car.handbrakeInput = t < 42 ? 1.0f : 0.0f;
    } else if (t < 55) {
        car.throttleInput = -0.8f;
        car.steerInput = 0.3f;
    } else {
        car.brakeInput = 1;
    }
}

// On the open plane: at full throttle the course would reach the ring of boxes.
double runCourse() {
    OurWorld w(1.0 / 60.0, false);
    const int frames = 60 * 60;
    const double t0 = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        courseInputs(*w.car, float(i) / 60.0f);
        w.engine->frame();
    }
    return 60.0 / (cpuSeconds() - t0);
}

void BM_VehicleStep(benchmark::State& state) {
    OurWorld w;
    for (int i = 0; i < 200; ++i)
        w.step();
    for (auto _ : state)
        w.step();
}
BENCHMARK(BM_VehicleStep)->Unit(benchmark::kMicrosecond);

void BM_RaycastVehicleStep(benchmark::State& state) {
    BulletWorld w;
    for (int i = 0; i < 200; ++i)
        w.step();
    for (auto _ : state)
        w.step();
}
BENCHMARK(BM_RaycastVehicleStep)->Unit(benchmark::kMicrosecond);

void BM_VehicleCourse60s(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runCourse());
}
BENCHMARK(BM_VehicleCourse60s)->Unit(benchmark::kMillisecond)->Iterations(3);

// CPU seconds of `steps` frames of one physics step each.
double timeSteps(OurWorld& w, int steps) {
    const double t0 = bench::threadCpuSeconds();
    for (int i = 0; i < steps; ++i)
        w.step();
    return bench::threadCpuSeconds() - t0;
}

void printFleetFigures() {
    constexpr int kExtra = 16, kSteps = 200;
    for (bool traffic : {false, true}) {
        OurWorld one(kStep, false, 1), many(kStep, false, 1 + kExtra, traffic);
        for (int i = 0; i < 200; ++i) {  // every car into its circle
            one.step();
            many.step();
        }
        // One run: the fleet and the lone car timed back to back, the difference per extra car.
        bench::Timed t = bench::timeRuns(7, [&] { return timeSteps(many, kSteps) - timeSteps(one, kSteps); });
        bench::printDuration(traffic ? "traffic_wheel_car_step_us" : "car_step_us", t, 1e6, "us",
                             double(kSteps * kExtra));
        float slowest = 1e9f;
        for (VehicleController* c : many.cars)
            slowest = std::min(slowest, c->speed());
        std::printf("  (the slowest of the %d cars drives at %.1f m/s)\n", 1 + kExtra, slowest);
    }
    {
        OurWorld w(kStep, false, 1, false, 5000);
        for (int i = 0; i < 200; ++i)
            w.step();
        constexpr int kSteps = 500;
        bench::Timed t = bench::timeRuns(7, [&] { return timeSteps(w, kSteps); });
        bench::printDuration("static_5000_step_us", t, 1e6, "us", kSteps);
        std::printf("  (the car drives at %.1f m/s)\n", w.car->speed());
    }
}

void printFigures() {
    printFleetFigures();
    {
        OurWorld ours;
        BulletWorld bullet;
        for (int i = 0; i < 200; ++i) {  // both cars into their circles
            ours.step();
            bullet.step();
        }
        constexpr int block = 100;
        std::vector<double> ourUs, bulletUs;
        for (int round = 0; round < 40; ++round) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < block; ++i)
                ours.step();
            auto t1 = std::chrono::steady_clock::now();
            for (int i = 0; i < block; ++i)
                bullet.step();
            auto t2 = std::chrono::steady_clock::now();
            ourUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / block);
            bulletUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / block);
        }
        const double a = medianOf(ourUs), b = medianOf(bulletUs);
        std::printf("vehicle step %.2f us, btRaycastVehicle step %.2f us (car at %.1f m/s, %.1f m/s)\n", a, b,
                    ours.car->speed(), bullet.vehicle->getCurrentSpeedKmHour() / 3.6);
        std::printf("figure vehicle_step_vs_raycast_vehicle %.2f ratio\n", a / b);
    }
    {
        std::vector<double> speeds;
        for (int i = 0; i < 5; ++i)
            speeds.push_back(runCourse());
        std::printf("figure vehicle_sim_speed %.0f sim_s_per_cpu_s\n", medianOf(speeds));
    }
}

}  // namespace
}  // namespace oto

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    oto::printFigures();
    return 0;
}
