#pragma once
// The physics world of the running scene, on Bullet: an engine system stepped at the fixed step.
//
// Each fixed step, after every FixedUpdate:
//   1. pending changes go in: new or changed colliders and bodies, objects moved by game code
//      (teleports), physics moves, the bodies' settings;
//   2. wheel colliders cast their suspension rays and push on their bodies;
//   3. Bullet steps once (0.02 s, gravity (0, −9.81, 0));
//   4. body poses are written back to their transforms;
//   5. trigger enter/exit and collision enter/stay/exit go out to every component of the objects
//      involved (and of the body's object for a child collider), disabled components included,
//      as the game's contact code expects. Pairs go out in a stable order, so a run repeats bit for
//      bit.
// A scene load starts a fresh Bullet world (objects that survive the load are carried over).
//
// Interpolating bodies: before the frame's fixed steps their transforms go back to the physics pose;
// after them (before Start and Update) they show the pose between the last two steps.
//
// Game code never sees a Bullet object; components reach the world through their own methods and
// the static Physics facade.
#include <cstdint>
#include <memory>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace oto {

namespace physics_detail {
class World;
}

// Where the colliders and contacts are drawn for debugging (the window's renderer implements it).
class PhysicsDebugDraw {
  public:
    virtual ~PhysicsDebugDraw() = default;
    virtual void drawLine(const Vector3& from, const Vector3& to, const Color& color) = 0;
    // A contact point with its normal; by default a short line along the normal.
    virtual void drawContact(const Vector3& point, const Vector3& normal, float separation,
                             const Color& color) {
        (void)separation;
        drawLine(point, point + normal * 0.2f, color);
    }
};

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of `engine`, added to it when it has none; installEngineSystems() calls it in its
    // place in the frame order.
    static PhysicsWorld& install(Engine& engine);
    static PhysicsWorld& current();  // the running engine's world (installed with the systems)
    static PhysicsWorld* find();     // nullptr when the running engine has no physics world

    void beginFrame() override;
    void fixedStep(float dt) override;
    void processInput() override;  // runs after the frame's fixed steps: interpolated poses
    void sceneUnloading(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;

    Vector3 gravity() const;
    void setGravity(const Vector3& g);
    bool queriesHitTriggers = true;
    void ignoreLayerCollision(int layer1, int layer2, bool ignore);
    bool layersCollide(int layer1, int layer2) const;
    void syncTransforms();

    // Draws every collider (green static, white awake body, grey sleeping body, yellow trigger),
    // the wheels' suspension rays and the contacts of the last step (red).
    void debugDraw(PhysicsDebugDraw& drawer);

    // Figures for tests, the runner's dump and benchmarks.
    int bodyCount() const;
    int colliderCount() const;  // registered colliders of every kind, wheels included
    int64_t stepCount() const;
    int contactPairCount() const;  // touching collider pairs after the last step (triggers included)

    physics_detail::World& impl() { return *m_impl; }

  private:
    std::unique_ptr<physics_detail::World> m_impl;
};

}  // namespace oto
