// Cost of the physics world as the game uses it: one car (a body with a shell box and four wheel
// colliders) resting on a ground box among 199 more static boxes.
//   figure physics_step_overhead_vs_bullet <ratio> ratio
//       our fixed step (sync of moved objects, four suspension rays, Bullet's step, poses back to the
//       transforms, contact events) over bare Bullet doing the same work: the same bodies and shapes
//       in a Bullet world set up the same way, four ray tests, the same spring force applied, one
//       step. Bare Bullet runs twice, with its precise GJK ray cast (the precision ours has) and with
//       its default ray cast (faster, millimetres off on boxes); the figure is taken against the
//       faster of the two. All three worlds live in this run and are timed in alternating batches;
//       the figure is the ratio of the median batch times. Target: <= 1.2.
//       Our rays against boxes and spheres are worked out exactly in closed form rather than by
//       Bullet's iterative cast, which is most of why the figure is well below 1.
//   figure raycast_us <value> us
//       Physics::Raycast against that world, 1,000 casts per batch (a mix of hits on boxes, on the
//       ground and misses), median batch time per cast.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/systems/engine_systems.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;
constexpr int kBatch = 200;  // steps between returns to the start pose
constexpr float kMass = 1200;
constexpr float kRadius = 0.35f, kTravel = 0.2f, kSpring = 35000, kDamper = 4500, kTarget = 0.5f;
const oto::Vector3 kWheelSpots[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};

// Where the 199 boxes stand: a 20 × 10 grid, 10 m apart, the first spot left for the car.
std::vector<oto::Vector3> boxSpots() {
    std::vector<oto::Vector3> out;
    for (int i = 1; i < 200; ++i)
        out.push_back({float(i % 20) * 10.0f - 95.0f, 1.0f, float(i / 20) * 10.0f + 6.0f});
    return out;
}

// --- our world

struct OurWorld {
    std::unique_ptr<oto::Engine> engine;
    oto::PhysicsWorld* world = nullptr;
    oto::Rigidbody* car = nullptr;

    OurWorld() {
        oto::registerPhysicsTypes();
        oto::EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        engine = std::make_unique<oto::Engine>(std::move(cfg));
        oto::installEngineSystems(*engine);
        world = &oto::PhysicsWorld::install(*engine);
        oto::GameObject* ground = oto::GameObject::Create("Ground");
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<oto::BoxCollider>()->setSize({400, 1, 400});
        for (const oto::Vector3& p : boxSpots()) {
            oto::GameObject* box = oto::GameObject::Create("Box");
            box->transform()->setPosition(p);
            box->AddComponent<oto::BoxCollider>()->setSize({2, 2, 2});
        }
        oto::GameObject* carObj = oto::GameObject::Create("Car");
        carObj->transform()->setPosition({0, 0.45f, -60});
        car = carObj->AddComponent<oto::Rigidbody>();
        car->setMass(kMass);
        oto::GameObject* shell = oto::GameObject::Create("Shell");
        shell->transform()->SetParent(carObj->transform(), false);
        shell->transform()->setLocalPosition({0, 0.6f, 0});
        shell->AddComponent<oto::BoxCollider>()->setSize({1.8f, 0.8f, 4.0f});
        for (const oto::Vector3& spot : kWheelSpots) {
            oto::GameObject* w = oto::GameObject::Create("Wheel");
            w->transform()->SetParent(carObj->transform(), false);
            w->transform()->setLocalPosition(spot);
            auto* wc = w->AddComponent<oto::WheelCollider>();
            wc->radius = kRadius;
            wc->suspensionDistance = kTravel;
            wc->suspensionSpring = {kSpring, kDamper, kTarget};
            wc->forwardFriction.stiffness = 0;  // as the car's controller sets them
            wc->sidewaysFriction.stiffness = 0;
            wc->motorTorque = 0.00001f;  // keeps the car awake, as the controller does
        }
        reset();
    }
    void step() { world->fixedStep(kDt); }
    // Back to the start, settled. With no tyre grip (the car's controller is not here to hold it) a
    // car at rest creeps on the last bits of rounding, so both worlds start every batch from here.
    void reset() {
        car->setPosition({0, 0.45f, -60});
        car->setRotation(oto::Quat::identity());
        car->setVelocity({0, 0, 0});
        car->setAngularVelocity({0, 0, 0});
        for (int i = 0; i < 50; ++i)
            step();
    }
};

// --- bare Bullet doing the same

struct NotMe : btCollisionWorld::ClosestRayResultCallback {
    NotMe(const btVector3& a, const btVector3& b, const btCollisionObject* me, unsigned flags)
        : ClosestRayResultCallback(a, b), me(me) {
        m_flags = flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != me && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* me;
};

struct BareBullet {
    // The ray test the wheels use: Bullet's precise GJK cast (the same precision as ours), or its
    // default sub-simplex cast (faster, a few millimetres off on boxes).
    explicit BareBullet(unsigned rayFlags) : rayFlags(rayFlags) { setUp(); }
    unsigned rayFlags;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    btBoxShape boxShape{btVector3(1, 1, 1)};
    btBoxShape shellShape{btVector3(0.9f, 0.4f, 2.0f)};
    btCompoundShape carShape{false, 1};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btRigidBody> car;
    btVector3 com{0, 0.6f, 0};

    void setUp() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        auto addStatic = [&](btCollisionShape* shape, const btVector3& at) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        };
        addStatic(&groundShape, btVector3(0, -0.5f, 0));
        for (const oto::Vector3& p : boxSpots())
            addStatic(&boxShape, btVector3(p.x, p.y, p.z));
        carShape.addChildShape(btTransform::getIdentity(), &shellShape);  // the centre of mass is the shell's
        btVector3 inertia;
        shellShape.calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &carShape, inertia);
        car = std::make_unique<btRigidBody>(info);
        car->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, -60) + com));
        car->setDamping(0, 1 - std::pow(1 - 0.05f * kDt, 1 / kDt));
        car->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(car.get());
        reset();
    }

    void reset() {
        btTransform start(btQuaternion::getIdentity(), btVector3(0, 0.45f, -60) + com);
        car->setCenterOfMassTransform(start);
        car->setInterpolationWorldTransform(start);
        car->setLinearVelocity(btVector3(0, 0, 0));
        car->setAngularVelocity(btVector3(0, 0, 0));
        for (int i = 0; i < 50; ++i)
            step();
    }

    void step() {
        car->activate(true);
        const btTransform& tr = car->getWorldTransform();
        const btVector3 up = tr.getBasis().getColumn(1);
        for (const oto::Vector3& spot : kWheelSpots) {
            btVector3 from = tr * (btVector3(spot.x, spot.y, spot.z) - com);
            btVector3 to = from - up * (kTravel + kRadius);
            NotMe cb(from, to, car.get(), rayFlags);
            world.rayTest(from, to, cb);
            if (!cb.hasHit())
                continue;
            btScalar extension = std::clamp(cb.m_closestHitFraction * (kTravel + kRadius) - kRadius,
                                            btScalar(0), btScalar(kTravel));
            btScalar compression = kTravel - extension;
            btVector3 rel = from - tr.getOrigin();
            btScalar speed = -car->getVelocityInLocalPoint(rel).dot(up);
            btScalar force =
                kMass / 4 * 9.81f + kSpring * (compression - kTarget * kTravel) + kDamper * speed;
            car->applyForce(cb.m_hitNormalWorld * std::max(btScalar(0), force),
                            cb.m_hitPointWorld - tr.getOrigin());
        }
        world.stepSimulation(kDt, 0, kDt);
    }
};

OurWorld& ours() {
    static OurWorld w;
    return w;
}
BareBullet& bare() {
    static BareBullet w(btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest);
    return w;
}
BareBullet& bareDefaultRays() {
    static BareBullet w(0);
    return w;
}

void BM_OurPhysicsStep(benchmark::State& state) {
    OurWorld& w = ours();
    int n = 0;
    for (auto _ : state) {
        w.step();
        if (++n % kBatch == 0) {
            state.PauseTiming();
            w.reset();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OurPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    BareBullet& w = bare();
    int n = 0;
    for (auto _ : state) {
        w.step();
        if (++n % kBatch == 0) {
            state.PauseTiming();
            w.reset();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStepDefaultRays(benchmark::State& state) {
    BareBullet& w = bareDefaultRays();
    int n = 0;
    for (auto _ : state) {
        w.step();
        if (++n % kBatch == 0) {
            state.PauseTiming();
            w.reset();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BareBulletStepDefaultRays)->Unit(benchmark::kMicrosecond);

// A fixed mix of casts over the box field: straight down onto boxes and ground, along the rows
// (long hits), and up into the sky (misses).
std::vector<std::pair<oto::Vector3, oto::Vector3>> castSet() {
    std::vector<std::pair<oto::Vector3, oto::Vector3>> out;
    for (int i = 0; i < 1000; ++i) {
        float x = float((i * 37) % 200) - 100.0f, z = float((i * 53) % 100) + 1.0f;
        switch (i % 4) {
            case 0:
                out.push_back({{x, 20, z}, {0, -1, 0}});
                break;
            case 1:
                out.push_back({{x, 1, -10}, {0, 0, 1}});
                break;
            case 2:
                out.push_back({{-120, 1, z}, {1, 0, 0.01f}});
                break;
            default:
                out.push_back({{x, 5, z}, {0.2f, 1, 0}});
                break;
        }
    }
    return out;
}

void BM_Raycast(benchmark::State& state) {
    ours();
    auto casts = castSet();
    size_t i = 0;
    oto::RaycastHit hit;
    for (auto _ : state) {
        const auto& c = casts[i++ % casts.size()];
        benchmark::DoNotOptimize(oto::Physics::Raycast(c.first, c.second, hit, 300.0f));
    }
}
BENCHMARK(BM_Raycast);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F>
double timeBatchUs(int n, F&& f) {
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i)
        f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
}

}  // namespace

int main(int argc, char** argv) {
    oto::Log::setStderr(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    OurWorld& a = ours();
    BareBullet& b = bare();
    BareBullet& c = bareDefaultRays();
    std::vector<double> oursUs, bareUs, defaultUs;
    for (int round = 0; round < 100; ++round) {
        a.reset();
        b.reset();
        c.reset();
        oursUs.push_back(timeBatchUs(kBatch, [&] { a.step(); }));
        bareUs.push_back(timeBatchUs(kBatch, [&] { b.step(); }));
        defaultUs.push_back(timeBatchUs(kBatch, [&] { c.step(); }));
    }
    // The figure is taken against the faster of the two bare worlds, so a cheaper ray narrowphase
    // on Bullet's side is not held against it.
    const double bareBest = std::min(median(bareUs), median(defaultUs));
    const double ratio = median(oursUs) / bareBest;
    std::printf(
        "physics step: ours %.2f us, bare Bullet %.2f us with precise rays, %.2f us with its default "
        "rays (medians of 100 batches of %d steps)\n",
        median(oursUs), median(bareUs), median(defaultUs), kBatch);

    auto casts = castSet();
    std::vector<double> castUs;
    int hits = 0;
    oto::RaycastHit hit;
    for (int round = 0; round < 60; ++round)
        castUs.push_back(timeBatchUs(1,
                                     [&] {
                                         for (const auto& c : casts)
                                             hits += oto::Physics::Raycast(c.first, c.second, hit, 300.0f);
                                     }) /
                         double(casts.size()));
    std::printf("ray casts: %d of %zu hit per batch\n", hits / 60, casts.size());

    std::printf("figure physics_step_overhead_vs_bullet %.3f ratio\n", ratio);
    std::printf("figure raycast_us %.3f us\n", median(castUs));
    return 0;
}
