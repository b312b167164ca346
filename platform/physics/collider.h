#pragma once
// Colliders: the shapes that make an object solid (or a trigger volume) in the physics world.
//
// A collider belongs to the nearest Rigidbody on its own object or up its parent chain; all the
// colliders of one body make one compound shape that moves with it. A collider with no Rigidbody
// above it is static (roads, walls, ramps); moving a static collider from game code is allowed and
// carries it along, but costs more than moving a body.
//
// The collider's layer is its object's layer (GameObject::layer, 0..31), read when a cast runs, so
// moving an object to layer 2 ("ignore ray casts") just around a cast hides it from that cast. For
// collisions with the layer matrix a body counts with its own object's layer (the colliders on its
// children collide as the body does); triggers and casts use each collider's own layer.
//
// Sizes are in the collider object's local units and scale with the object (lossy scale). A size of
// zero or below is a content error: the scene file fails to load, naming the object, and a collider
// given such a size in code is left out of the world with an error line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/math/math.h"
#include "platform/physics/physic_material.h"

namespace oto {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
class World;
}  // namespace physics_detail

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Wheel };

class Collider : public Component {
  public:
    ~Collider() override;

    // A trigger reports enter/exit to both sides but pushes nothing.
    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool trigger);

    // null: the default material (friction 0.6, no bounce).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return m_sharedMaterial; }
    void setSharedMaterial(std::shared_ptr<PhysicMaterial> material);

    // The body this collider moves with, or nullptr for a static collider (and while disabled).
    Rigidbody* attachedRigidbody() const;

    virtual ColliderKind kind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Subclasses call this when a size, centre or mesh changes so the world rebuilds the shape.
    void shapeChanged();

    physics_detail::ColliderRec* m_rec = nullptr;  // set while registered with the world

  private:
    friend class physics_detail::World;
    bool m_isTrigger = false;
    std::shared_ptr<PhysicMaterial> m_sharedMaterial;
};

class BoxCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Box; }
    Vector3 center() const { return m_center; }  // local offset, metres
    void setCenter(const Vector3& c);
    Vector3 size() const { return m_size; }  // full edge lengths, metres, each > 0
    void setSize(const Vector3& s);

  private:
    Vector3 m_center{0, 0, 0};
    Vector3 m_size{1, 1, 1};
};

class SphereCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Sphere; }
    Vector3 center() const { return m_center; }
    void setCenter(const Vector3& c);
    float radius() const { return m_radius; }  // metres, > 0
    void setRadius(float r);

  private:
    Vector3 m_center{0, 0, 0};
    float m_radius = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Capsule; }
    Vector3 center() const { return m_center; }
    void setCenter(const Vector3& c);
    float radius() const { return m_radius; }  // metres, > 0
    void setRadius(float r);
    // End to end, caps included, metres, > 0; a height below 2 × radius makes a sphere.
    float height() const { return m_height; }
    void setHeight(float h);
    int direction() const { return m_direction; }  // axis of the capsule: 0 = X, 1 = Y, 2 = Z
    void setDirection(int axis);

  private:
    Vector3 m_center{0, 0, 0};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

// Triangles for a MeshCollider (roads, ramps, kerbs). Treated as read-only once a collider uses it;
// setData replaces the whole mesh and every collider using it rebuilds at the next step.
class CollisionMesh {
  public:
    CollisionMesh() = default;
    CollisionMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<int>& triangles() const { return m_triangles; }  // 3 vertex indices per triangle
    // False (and `error` says why) when an index is out of range, the count is not a multiple of 3,
    // a vertex is not finite or there is no triangle.
    bool validate(std::string& error) const;
    void setData(std::vector<Vector3> vertices, std::vector<int> triangles);
    uint64_t version() const { return m_version; }
    const std::string& assetPath() const { return m_assetPath; }

    // Resources::Load hook: {"vertices": [[x, y, z], …], "triangles": [i0, i1, i2, …]}.
    static std::shared_ptr<CollisionMesh> loadAsset(const std::string& fullPath, std::string& error);

    // The physics module's prepared form of this mesh (its bounding-volume tree), built on first use.
    std::shared_ptr<void> cooked;
    uint64_t cookedVersion = 0;

  private:
    std::vector<Vector3> m_vertices;
    std::vector<int> m_triangles;
    uint64_t m_version = 1;
    std::string m_assetPath;
};

// A fixed triangle mesh. Static only: on an object under a Rigidbody it is left out with an error
// line (a moving body needs boxes, spheres or capsules). Triangles are solid from both sides, so the
// winding of generated roads does not matter; the mesh is a surface, not a volume.
class MeshCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Mesh; }
    const std::shared_ptr<CollisionMesh>& sharedMesh() const { return m_mesh; }
    void setSharedMesh(std::shared_ptr<CollisionMesh> mesh);

  private:
    std::shared_ptr<CollisionMesh> m_mesh;
};

// Scene-file form of a mesh: an asset path ("meshes/road_0.json"), an inline
// {"vertices": […], "triangles": […]}, or null.
template <>
struct FieldCodec<std::shared_ptr<CollisionMesh>> {
    static void read(const Json& j, std::shared_ptr<CollisionMesh>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<CollisionMesh>& v, SaveContext& ctx);
};

}  // namespace oto
