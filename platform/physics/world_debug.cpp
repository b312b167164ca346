// Debug drawing of colliders, wheel rays and contacts through PhysicsDebugDraw.
#include <vector>

#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace oto::physics_detail {

namespace {

// Draws the physics world as coloured lines and contact marks. World::debugDraw gathers the
// collision objects into one list, picks a colour for each by kind, and has Bullet trace the
// shapes through a DrawAdapter, which converts Bullet's vectors and passes them on. Wheel rays and
// contacts then go straight to the caller's drawer, without Bullet.
class DrawAdapter : public btIDebugDraw {
  public:
    explicit DrawAdapter(PhysicsDebugDraw& d) : m_draw(d) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        m_draw.drawLine(fromBt(from), fromBt(to),
                        Color(float(color.x()), float(color.y()), float(color.z())));
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int,
                          const btVector3& color) override {
        m_draw.drawContact(fromBt(point), fromBt(normal), float(distance),
                           Color(float(color.x()), float(color.y()), float(color.z())));
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    // Wireframe alone keeps Bullet from adding axes at each object's origin.
    int getDebugMode() const override { return DBG_DrawWireframe; }

  private:
    PhysicsDebugDraw& m_draw;
};

}  // namespace

void World::debugDraw(PhysicsDebugDraw& drawer) {
    flush();
    DrawAdapter adapter(drawer);
    btIDebugDraw* saved = m_world->getDebugDrawer();
    m_world->setDebugDrawer(&adapter);
    // Bodies and triggers are in Bullet's list; solid statics only in the broadphase (see addObject).
    std::vector<btCollisionObject*> objects;
    const btCollisionObjectArray& listed = m_world->getCollisionObjectArray();
    for (int i = 0; i < listed.size(); ++i)
        objects.push_back(listed[i]);
    // Triggers are skipped because the list above already holds them and they would be drawn
    // twice.
    for (auto& r : m_colliders)
        if (!r->dead && r->inWorld && r->object && !r->isTrigger)
            objects.push_back(r->object.get());
    for (btCollisionObject* o : objects) {
        btVector3 color(0.2f, 0.8f, 0.2f);  // static
        switch (ObjectKind(o->getUserIndex())) {
            case ObjectKind::Body:
                // White while active, grey once Bullet has put the body to sleep.
                color = o->isActive() ? btVector3(1, 1, 1) : btVector3(0.5f, 0.5f, 0.5f);
                break;
            case ObjectKind::Trigger:
                color = btVector3(1, 0.9f, 0.1f);
                break;
            case ObjectKind::Static:
                break;
        }
        m_world->debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), color);
    }
    // The adapter lives on this stack frame, so Bullet must not keep its pointer after the return.
    m_world->setDebugDrawer(saved);
    for (auto& b : m_bodies) {
        if (b->dead)
            continue;
        for (ColliderRec* r : b->wheels) {
            const WheelCollider& w = *r->wheel;
            Vector3 origin = r->transform->TransformPoint(w.center);
            Vector3 up = r->transform->rotation() * Vec3::up();
            // The axis comes from rotation only, so transform scale does not stretch these
            // lengths: suspensionDistance 0.3 and radius 0.4 give a line of 0.7.
            drawer.drawLine(origin, origin - up * (w.suspensionDistance + w.radius), Color(0.2f, 0.5f, 1.0f));
            WheelHit hit;
            if (w.GetGroundHit(hit))
                drawer.drawContact(hit.point, hit.normal, 0, Color::red());
        }
    }
    // debugDrawObject traces shapes only, so contacts are drawn from the world's own records.
    for (const RawContact& c : m_contacts)
        drawer.drawContact(c.point, c.normal, c.separation, Color::red());
}

}  // namespace oto::physics_detail
