/*
 * Connects colliders to the physics world and takes collision meshes from JSON to Bullet shapes.
 * Enabling a collider adds it to the world; from then on m_rec links the two, and the setters
 * report changes through shapeChanged, which does nothing while there is no record. Mesh data
 * enters through loadAsset or the field codec, both using readMeshJson, and is checked by
 * validate. World::cookMesh checks it again and builds the triangle shape, cached on the mesh
 * under its version number, so colliders sharing a mesh share one shape.
 */
#include "platform/physics/collider.h"
#include "platform/core/json_text.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_internal.h"

namespace oto {

// Covers destruction while still registered, as the world would otherwise keep a record of a dead
// collider.
Collider::~Collider() {
    if (m_rec)
        m_rec->world->removeCollider(*this);
}

void Collider::OnEnable() {
    physics_detail::world().addCollider(*this);
}

void Collider::OnDisable() {
    if (m_rec)
        m_rec->world->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == m_isTrigger)
        return;
    m_isTrigger = trigger;
    shapeChanged();
}

void Collider::setSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    if (material == m_sharedMaterial)
        return;
    m_sharedMaterial = std::move(material);
    shapeChanged();
}

// With a record, the answer is the body the world has attached, so null means the collider has
// none. Without one it is looked up through the parents, which needs a game object.
Rigidbody* Collider::attachedRigidbody() const {
    if (m_rec)
        return m_rec->body ? m_rec->body->rb : nullptr;
    return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::shapeChanged() {
    if (m_rec)
        m_rec->world->colliderChanged(*this);
}

void BoxCollider::setCenter(const Vector3& c) {
    m_center = c;
    shapeChanged();
}
void BoxCollider::setSize(const Vector3& s) {
    m_size = s;
    shapeChanged();
}
void SphereCollider::setCenter(const Vector3& c) {
    m_center = c;
    shapeChanged();
}
void SphereCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
void CapsuleCollider::setCenter(const Vector3& c) {
    m_center = c;
    shapeChanged();
}
void CapsuleCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    m_height = h;
    shapeChanged();
}
// An axis outside 0..2 is logged and dropped before anything changes, so m_direction keeps its
// previous value and the world is not told.
void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::error("CapsuleCollider on \"" + (gameObject() ? gameObject()->path() : std::string("?")) +
                   "\": direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(axis) + "; kept " +
                   std::to_string(m_direction));
        return;
    }
    m_direction = axis;
    shapeChanged();
}

// Unlike setSharedMaterial, there is no early return for an equal pointer, so assigning the same
// mesh again after its setData still reports a change.
void MeshCollider::setSharedMesh(std::shared_ptr<CollisionMesh> mesh) {
    m_mesh = std::move(mesh);
    shapeChanged();
}

// --- CollisionMesh

CollisionMesh::CollisionMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
    : m_vertices(std::move(vertices)), m_triangles(std::move(triangles)) {}

// Raising the version and dropping the cache make the next cookMesh build from the new data.
// Shapes handed out earlier stay alive through their own shared pointers.
void CollisionMesh::setData(std::vector<Vector3> vertices, std::vector<int> triangles) {
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ++m_version;
    cooked.reset();
}

// Stops at the first problem and describes it in `error`. With 3 vertices and triangles {0, 1, 3}
// it reports that triangle index 2 is 3, outside the 3 vertices. A mesh that passes has at least
// one triangle and, since its indices must resolve, at least one vertex.
bool CollisionMesh::validate(std::string& error) const {
    if (m_triangles.empty()) {
        error = "the mesh has no triangles";
        return false;
    }
    if (m_triangles.size() % 3 != 0) {
        error =
            "the triangle list has " + std::to_string(m_triangles.size()) + " indices, not a multiple of 3";
        return false;
    }
    // The negative test has to come first: cast to size_t, -1 would become a huge number.
    for (size_t i = 0; i < m_triangles.size(); ++i)
        if (m_triangles[i] < 0 || size_t(m_triangles[i]) >= m_vertices.size()) {
            error = "triangle index " + std::to_string(i) + " is " + std::to_string(m_triangles[i]) +
                    ", outside the " + std::to_string(m_vertices.size()) + " vertices";
            return false;
        }
    for (size_t i = 0; i < m_vertices.size(); ++i)
        if (!Vec3::IsFinite(m_vertices[i])) {
            error = "vertex " + std::to_string(i) + " is not a finite point";
            return false;
        }
    return true;
}

namespace {

// Reads {"vertices": [[x, y, z], …], "triangles": [i, …]} into a mesh; false with `error` naming the
// field otherwise.
bool readMeshJson(const Json& j, CollisionMesh& out, std::string& error) {
    if (!j.is_object()) {
        error = "a mesh is {\"vertices\": [[x, y, z], …], \"triangles\": [i0, i1, i2, …]}";
        return false;
    }
    // Keys starting with an underscore, such as "_note", are passed over, so a file can carry
    // remarks; other unknown keys, the empty one included, are errors that catch misspellings.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "vertices" && it.key() != "triangles" && (it.key().empty() || it.key()[0] != '_')) {
            error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    if (!j.contains("vertices") || !j["vertices"].is_array()) {
        error = "\"vertices\" must be an array of [x, y, z]";
        return false;
    }
    if (!j.contains("triangles") || !j["triangles"].is_array()) {
        error = "\"triangles\" must be an array of vertex indices";
        return false;
    }
    std::vector<Vector3> vertices;
    vertices.reserve(j["vertices"].size());
    for (size_t i = 0; i < j["vertices"].size(); ++i) {
        const Json& v = j["vertices"][i];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            error = "vertices/" + std::to_string(i) + " must be [x, y, z]";
            return false;
        }
        vertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    std::vector<int> triangles;
    triangles.reserve(j["triangles"].size());
    for (size_t i = 0; i < j["triangles"].size(); ++i) {
        const Json& v = j["triangles"][i];
        // A number written as 1.0 is a float to the parser and is refused here, even though its
        // value is whole.
        if (!v.is_number_integer()) {
            error = "triangles/" + std::to_string(i) + " must be an integer";
            return false;
        }
        triangles.push_back(v.get<int>());
    }
    // The data is moved in before it is validated, so after a failed validation `out` still holds
    // the rejected geometry.
    out.setData(std::move(vertices), std::move(triangles));
    return out.validate(error);
}

std::string relativeAssetPath(const std::string& fullPath) {
    if (!Engine::exists())
        return fullPath;
    // The trailing slash keeps a sibling folder from matching: with "/game/assets",
    // "/game/assets/ramp.json" becomes "ramp.json" while "/game/assets2/ramp.json" stays whole.
    std::string prefix = Engine::get().assetsDir() + "/";
    return fullPath.rfind(prefix, 0) == 0 ? fullPath.substr(prefix.size()) : fullPath;
}

}  // namespace

std::shared_ptr<CollisionMesh> CollisionMesh::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath);
    if (!in) {
        error = fileOpenError(fullPath);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns parse exceptions off; bad text gives a discarded value instead,
    // tested below.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        error = fullPath + ": not valid JSON";
        return nullptr;
    }
    auto mesh = std::make_shared<CollisionMesh>();
    if (!readMeshJson(j, *mesh, error)) {
        error = fullPath + ": " + error;
        return nullptr;
    }
    // Set only once the mesh has been read and validated. A non-empty path makes the codec save a
    // reference to the asset instead of its geometry.
    mesh->m_assetPath = relativeAssetPath(fullPath);
    return mesh;
}

void FieldCodec<std::shared_ptr<CollisionMesh>>::read(const Json& j, std::shared_ptr<CollisionMesh>& out,
                                                      LoadContext& ctx) {
    out.reset();
    if (j.is_null())
        return;
    if (j.is_string()) {
        out = Resources::Load<CollisionMesh>(j.get<std::string>());
        if (!out)
            ctx.fail("no collision mesh could be loaded from \"" + j.get<std::string>() + "\"");
        return;
    }
    auto mesh = std::make_shared<CollisionMesh>();
    std::string error;
    if (!readMeshJson(j, *mesh, error))
        ctx.fail(error);
    out = mesh;
}

Json FieldCodec<std::shared_ptr<CollisionMesh>>::write(const std::shared_ptr<CollisionMesh>& v,
                                                       SaveContext&) {
    if (!v)
        return nullptr;
    if (!v->assetPath().empty())
        return v->assetPath();
    Json vertices = Json::array();
    for (const Vector3& p : v->vertices())
        vertices.push_back(Json::array({p.x, p.y, p.z}));
    return Json{{"vertices", vertices}, {"triangles", v->triangles()}};
}

namespace physics_detail {

namespace {
// Bullet's vertex array points into the two vectors and the shape points to the array; neither
// copies the data. Members are destroyed in reverse order, so the shape goes first and the buffers
// last. Keep this order, and don't resize the vectors once the array exists.
struct CookedMesh {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};
}  // namespace

std::shared_ptr<btBvhTriangleMeshShape> World::cookMesh(CollisionMesh& mesh, const std::string& who) {
    if (mesh.cooked && mesh.cookedVersion == mesh.version()) {
        auto c = std::static_pointer_cast<CookedMesh>(mesh.cooked);
        // This aliasing pointer exposes the shape but owns the whole CookedMesh, so the buffers
        // live as long as anyone holds the shape.
        return std::shared_ptr<btBvhTriangleMeshShape>(c, c->shape.get());
    }
    std::string error;
    // A failure is not cached, so every further attempt validates and logs again until the data is
    // mended.
    if (!mesh.validate(error)) {
        Log::error("content error: " + who + ": " + error + "; the collider is left out");
        return nullptr;
    }
    auto c = std::make_shared<CookedMesh>();
    c->vertices.reserve(mesh.vertices().size() * 3);
    for (const Vector3& v : mesh.vertices()) {
        c->vertices.push_back(v.x);
        c->vertices.push_back(v.y);
        c->vertices.push_back(v.z);
    }
    c->indices = mesh.triangles();
    // Counts are triangles and vertices, strides are bytes: 4 vertices and 6 indices give 2
    // triangles, read from 12 scalars.
    c->array = std::make_unique<btTriangleIndexVertexArray>(int(c->indices.size() / 3), c->indices.data(),
                                                            int(3 * sizeof(int)), int(mesh.vertices().size()),
                                                            c->vertices.data(), int(3 * sizeof(btScalar)));
    // The flag asks Bullet for quantized bounds in the tree, which take less memory. The tree is
    // built in this constructor, hence the cache.
    c->shape = std::make_unique<btBvhTriangleMeshShape>(c->array.get(), true);
    mesh.cooked = c;
    mesh.cookedVersion = mesh.version();
    return std::shared_ptr<btBvhTriangleMeshShape>(c, c->shape.get());
}

}  // namespace physics_detail

}  // namespace oto
