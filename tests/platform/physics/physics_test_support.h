/*
 * Gives each test its own engine and physics world, builds simple bodies in it and records the
 * contact callbacks they get. SetUp has to run before any builder, as it makes the engine and
 * takes the world pointer from it; TearDown destroys the engine, and object pointers held by a
 * test should not be used after that. A test typically builds its objects, attaches a ContactLog
 * to those it watches, advances time with steps() and then reads the log or the bodies. Log output
 * is silenced and cleared at the start, so errorLines() counts the errors of the current test.
 */
#pragma once
// A fresh engine with the physics world for every test, and builders for the usual test objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "tests/support/engine_fixture.h"

namespace oto::test {

// Records every contact callback it gets, as "kind:otherObject" strings, plus the last collision.
class ContactLog : public Component {
  public:
    // events, otherLayers, otherTags and collisionIndex get one entry per callback and share an
    // index; collisions grows with collision callbacks alone. Names, layers and tags are copied
    // during the callback, so they can still be read after the other object is destroyed.
    std::vector<std::string> events;
    std::vector<Collision> collisions;  // copies of every collision callback, in order
    std::vector<int> otherLayers;
    std::vector<std::string> otherTags;

    void OnTriggerEnter(Collider& other) override { note("TriggerEnter", other); }
    void OnTriggerExit(Collider& other) override { note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { noteCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { noteCollision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { noteCollision("CollisionExit", c); }

    // The colon makes this a match of the whole kind: "Trigger" does not count
    // "TriggerEnter:Ball", but "TriggerEnter" does.
    int count(const std::string& kind) const {
        int n = 0;
        for (const std::string& e : events)
            n += e.rfind(kind + ":", 0) == 0 ? 1 : 0;
        return n;
    }
    // Returns the newest collision of this kind, or null if there was none. The kind must be a
    // collision kind, because trigger entries have no index into collisions. The pointer holds
    // until the next collision is recorded, when the vector may reallocate.
    const Collision* last(const std::string& kind) const {
        for (size_t i = events.size(); i-- > 0;)
            if (events[i].rfind(kind + ":", 0) == 0)
                return &collisions[collisionIndex[i]];
        return nullptr;
    }

  private:
    void note(const char* kind, Collider& other) {
        events.push_back(std::string(kind) + ":" + other.gameObject()->name);
        // A placeholder that keeps the lists in step. A trigger event followed by a collision
        // gives the indices {size_t(-1), 0}.
        collisionIndex.push_back(size_t(-1));
        otherLayers.push_back(other.gameObject()->layer);
        otherTags.push_back(other.gameObject()->tag);
    }
    void noteCollision(const char* kind, const Collision& c) {
        events.push_back(std::string(kind) + ":" + c.collider->gameObject()->name);
        // Taken before the push below, when the size is still the index the new copy will get.
        collisionIndex.push_back(collisions.size());
        collisions.push_back(c);
        otherLayers.push_back(c.collider->gameObject()->layer);
        otherTags.push_back(c.collider->gameObject()->tag);
    }
    std::vector<size_t> collisionIndex;
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerPhysicsTypes();
        EngineConfig cfg;
        // assetsDir() is virtual and called from SetUp rather than a constructor, so a derived
        // fixture's override takes effect.
        cfg.assetsDir = assetsDir();
        engine = test::makeEngine(std::move(cfg));
        world = &PhysicsWorld::current();
        Log::setStderr(false);
        // Cleared after the engine is made, so lines logged during its start do not count as the
        // test's own.
        Log::clear();
    }
    void TearDown() override {
        engine.reset();
        Log::setStderr(true);
    }
    virtual std::string assetsDir() const { return OTOPARK_FIXTURES_DIR; }

    // Runs whole physics steps (frames of exactly one fixed step).
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(engine->timeState().fixedDeltaTime);
    }

    GameObject* object(const std::string& name, const Vector3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(pos);
        return go;
    }
    // A static box whose top face is at `top` (the ground by default: 200 m square).
    GameObject* ground(float top = 0, const Vector3& size = {200, 1, 200}) {
        // The box is centred on its object, so it is placed half its height below the top: top 0
        // and height 1 give a centre at -0.5.
        GameObject* go = object("Ground", {0, top - size.y / 2, 0});
        go->AddComponent<BoxCollider>()->setSize(size);
        return go;
    }
    GameObject* staticBox(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* go = object(name, pos);
        go->AddComponent<BoxCollider>()->setSize(size);
        return go;
    }
    Rigidbody* bodyBox(const std::string& name, const Vector3& pos, const Vector3& size, float mass) {
        GameObject* go = object(name, pos);
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->setMass(mass);
        go->AddComponent<BoxCollider>()->setSize(size);
        return rb;
    }
    Rigidbody* bodySphere(const std::string& name, const Vector3& pos, float radius, float mass) {
        GameObject* go = object(name, pos);
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->setMass(mass);
        go->AddComponent<SphereCollider>()->setRadius(radius);
        return rb;
    }
    BoxCollider* triggerBox(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* go = object(name, pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(true);
        return c;
    }

    // A car-like body: a box collider above four wheel colliders at (±halfTrack, 0, front/rear).
    struct Car {
        Rigidbody* body;
        std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
    };
    Car car(const Vector3& pos, float mass, float front = 1.3f, float rear = -1.3f, float halfTrack = 0.8f) {
        Car c;
        GameObject* go = object("Car", pos);
        c.body = go->AddComponent<Rigidbody>();
        c.body->setMass(mass);
        GameObject* shell = GameObject::Create("Shell");
        shell->transform()->SetParent(go->transform(), false);
        shell->transform()->setLocalPosition({0, 0.6f, 0});
        shell->AddComponent<BoxCollider>()->setSize({1.8f, 0.8f, 4.0f});
        // The order must match the names below and the order promised by Car::wheels, since tests
        // pick the driven rear wheels by index 2 and 3.
        const Vector3 spots[4] = {
            {-halfTrack, 0, front}, {halfTrack, 0, front}, {-halfTrack, 0, rear}, {halfTrack, 0, rear}};
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create(names[i]);
            w->transform()->SetParent(go->transform(), false);
            w->transform()->setLocalPosition(spots[i]);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->suspensionDistance = 0.2f;
            // Without grip the car rolls freely; a test that drives or steers has to set the
            // stiffness itself.
            wc->forwardFriction.stiffness = 0;
            wc->sidewaysFriction.stiffness = 0;
            c.wheels.push_back(wc);
        }
        return c;
    }

    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
};

inline int errorLines() {
    int n = 0;
    for (const LogLine& l : Log::lines())
        n += l.level == LogLevel::Error ? 1 : 0;
    return n;
}

}  // namespace oto::test
