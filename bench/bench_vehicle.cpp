// The car's physics costs.
//   figure vehicle_step_vs_raycast_vehicle  one step of the reference car driving a circle on a plane
//                                           among 200 static boxes (controller, wheel colliders,
//                                           Bullet step, frame work), divided by one step of Bullet's
//                                           own btRaycastVehicle with the same chassis, mass and wheels
//                                           in the same scene; measured side by side, interleaved
//   figure vehicle_sim_speed                simulated seconds per CPU second for the reference car
//                                           driving a 60 s scripted course on a plane at 60 frames a
//                                           second (50 physics steps and 60 frames per second)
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

struct OurWorld {
    std::unique_ptr<Engine> engine;
    VehicleController* car = nullptr;

    explicit OurWorld(double frameStep = kStep, bool withBoxes = true) {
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
        objects.push_back({{"prefab", "vehicle/reference_car.json"},
                           {"name", "Car"},
                           {"transform", {{"position", {0, 0.05, 0}}}}});
        engine->loadSceneFromJson({{"name", "Bench"}, {"objects", objects}}, "bench_vehicle.json");
        car = engine->find("Car")->GetComponent<VehicleController>();
        Log::setStderr(true);
    }

    // A 10 m/s circle on a tenth of the lock or so: the driver holds the speed.
    void drive() {
        car->throttleInput = Mathf::Clamp((kCircleSpeed - car->speed()) * 0.5f, 0.0f, 1.0f);
        car->steerInput = 0.3f;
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

void printFigures() {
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
