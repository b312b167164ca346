// The engine system that owns the physics world, and the static Physics facade over it.
#include "platform/physics/physics_world.h"

#include <string>

#include "platform/core/log.h"
#include "platform/physics/bounds_query.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"

namespace oto {

namespace {
// The world of the running engine: engines are one at a time, and the engine owns (and outlives
// the use of) its systems.
PhysicsWorld* g_current = nullptr;
}  // namespace

// Sets up only the inner world. g_current is left alone, so a world built directly does not become
// the current one until install() or a lookup through the engine picks it.
PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<physics_detail::World>()) {}

// Clears the shared pointer only when it points here, so destroying an old world does not unhook
// one installed after it. Without this, find() would hand out a dangling pointer.
PhysicsWorld::~PhysicsWorld() {
    if (g_current == this)
        g_current = nullptr;
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    // Asking first makes a second call harmless: the engine keeps its one world and only g_current
    // is refreshed.
    PhysicsWorld* w = engine.system<PhysicsWorld>();
    if (!w)
        w = engine.addSystem(std::make_unique<PhysicsWorld>());
    g_current = w;
    return *w;
}

// For callers that cannot work without a world; find() is for those that can. The engine is asked
// once and the answer is kept in g_current until this world is destroyed or install() replaces it.
PhysicsWorld& PhysicsWorld::current() {
    if (!g_current)
        g_current = &Engine::get().requiredSystem<PhysicsWorld>("PhysicsWorld");
    return *g_current;
}

PhysicsWorld* PhysicsWorld::find() {
    if (g_current)
        return g_current;
    // The engine is checked before it is fetched, so this can be called when none is running. A
    // null answer from the lookup below is not remembered as final: the next call asks again.
    if (!Engine::exists())
        return nullptr;
    g_current = Engine::get().system<PhysicsWorld>();
    return g_current;
}

void PhysicsWorld::beginFrame() {
    m_impl->restorePhysicsPoses();
}

void PhysicsWorld::fixedStep(float dt) {
    m_impl->step(dt);
}

void PhysicsWorld::processInput() {
    const TimeState& t = Engine::get().timeState();
    // The share of a step left over after the fixed steps: with 0.005 s in the accumulator and a
    // 0.02 s step it is 0.25, a quarter of the way between the last two poses. A step of zero
    // gives 0 instead of a division by zero.
    m_impl->showInBetweenPoses(t.fixedDeltaTime > 0 ? float(t.fixedAccumulator / t.fixedDeltaTime) : 0.0f);
}

// The old scene's objects are about to go: a fresh Bullet world first, so they leave without
// taking themselves out of Bullet one by one. Objects that survive the load are built again in it.
void PhysicsWorld::sceneUnloading(Scene&) {
    m_impl->reset();
}

// Nothing to do here: the fresh world was made in sceneUnloading(), and bodies add themselves in
// OnEnable.
void PhysicsWorld::sceneLoaded(Scene&) {}

Vector3 PhysicsWorld::gravity() const {
    return m_impl->gravity();
}
void PhysicsWorld::setGravity(const Vector3& g) {
    m_impl->setGravity(g);
}
void PhysicsWorld::ignoreLayerCollision(int l1, int l2, bool ignore) {
    m_impl->ignoreLayerCollision(l1, l2, ignore);
}
bool PhysicsWorld::layersCollide(int l1, int l2) const {
    return m_impl->layersCollide(l1, l2);
}
void PhysicsWorld::syncTransforms() {
    m_impl->syncFromTransforms();
}
void PhysicsWorld::debugDraw(PhysicsDebugDraw& drawer) {
    m_impl->debugDraw(drawer);
}
int PhysicsWorld::bodyCount() const {
    return m_impl->bodyCount();
}
int PhysicsWorld::colliderCount() const {
    return m_impl->colliderCount();
}
int64_t PhysicsWorld::stepCount() const {
    return m_impl->stepCount();
}
int PhysicsWorld::contactPairCount() const {
    return m_impl->contactPairCount();
}

namespace physics_detail {
World& world() {
    return PhysicsWorld::current().impl();
}
// The form of world() for callers that can carry on without physics: they get nullptr and skip
// their work.
World* worldIfAny() {
    PhysicsWorld* w = PhysicsWorld::find();
    return w ? &w->impl() : nullptr;
}
}  // namespace physics_detail

// --- Physics

namespace {
// Reduces the three-way choice to the flag the inner world takes. UseGlobal reads the world's
// setting at the time of the call, so a change counts from the next query; with the setting at its
// initial true, UseGlobal answers the same as Collide.
bool hitsTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal)
        return PhysicsWorld::current().queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}
}  // namespace

Vector3 Physics::gravity() {
    return PhysicsWorld::current().gravity();
}
void Physics::setGravity(const Vector3& g) {
    // A NaN or infinite gravity is dropped without a log and the old one stays, because it would
    // spread into the velocity of every falling body.
    if (Vec3::IsFinite(g))
        PhysicsWorld::current().setGravity(g);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::current().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool hit) {
    PhysicsWorld::current().queriesHitTriggers = hit;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return physics_detail::world().raycast(origin, direction, maxDistance, layerMask, hitsTriggers(triggers),
                                           hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is thrown away; going through the full overload keeps both forms giving the same yes
    // or no.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return physics_detail::world().raycastAll(origin, direction, maxDistance, layerMask,
                                              hitsTriggers(triggers));
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return physics_detail::world().sphereCast(origin, radius, direction, maxDistance, layerMask,
                                              hitsTriggers(triggers), hit);
}

// Takes the box as two opposite corners, where OverlapBox takes a centre and half sides: corners
// (0, 0, 0) and (2, 2, 2) are centre (1, 1, 1) with half extents (1, 1, 1).
bool AnyBoundsInBox(const Vector3& min, const Vector3& max, int layerMask, QueryTriggerInteraction triggers) {
    return physics_detail::world().anyBoundsIn(min, max, layerMask, hitsTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return physics_detail::world().overlapSphere(position, radius, layerMask, hitsTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return physics_detail::world().overlapBox(center, halfExtents, orientation, layerMask,
                                              hitsTriggers(triggers));
}

namespace {
bool validLayers(int layer1, int layer2, const char* what) {
    // Both layers must pass. Layer 31 is accepted; 32 or -1 is logged with the calling method's
    // name in `what`.
    if (layer1 >= 0 && layer1 < 32 && layer2 >= 0 && layer2 < 32)
        return true;
    Log::error(std::string("Physics.") + what + ": layers are 0..31, got " + std::to_string(layer1) +
               " and " + std::to_string(layer2));
    return false;
}
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (validLayers(layer1, layer2, "IgnoreLayerCollision"))
        PhysicsWorld::current().ignoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // The world stores whether layers collide, so the answer is turned round. The && stops at a
    // bad layer, which therefore answers false, meaning not ignored, and never reaches the world.
    return validLayers(layer1, layer2, "GetIgnoreLayerCollision") &&
           !PhysicsWorld::current().layersCollide(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsWorld::current().syncTransforms();
}

Rigidbody* RaycastHit::rigidbody() const {
    // The collider can be null, as in a hit that no query filled in, and then there is no body
    // either.
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // The body's transform wins over the collider's: a hit on a child collider reports the object
    // that carries the body, while a collider with no body reports its own.
    if (Rigidbody* rb = rigidbody())
        return rb->transform();
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace oto
