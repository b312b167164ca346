#pragma once
// Triangle meshes: positions, normals, texture coordinates, vertex colours and one index list per
// submesh (a submesh is drawn with the renderer's material of the same index). Meshes are shared
// between filters (std::shared_ptr); a mesh edited at run time calls markModified() so the renderer
// uploads it again.
//
// Winding: a triangle is front-facing when its corners run clockwise seen from the outside, in the
// game's left-handed frame (+X right, +Y up, +Z forward).
//
// Mesh files (meshes/*.obj) are a small subset of Wavefront OBJ, written by our tools:
//   v x y z [r g b]     position in metres, in the game's frame as it is (no axis flip), with an
//                       optional vertex colour 0..1
//   vt u v              texture coordinate (v up)
//   vn x y z            normal
//   usemtl NAME         starts a new submesh (index = order of first use of NAME)
//   f a/b/c a/b/c a/b/c ...  a convex polygon (fanned into triangles), clockwise seen from
//                       outside; 1-based or negative (relative) indices; "a", "a/b", "a//c", "a/b/c"
//   #, o, g, s, mtllib  ignored
// Faces without normals get flat face normals.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace oto {

// Axis-aligned box.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds fromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vector3& p) const;
    // The box around this one after `m` (a local-to-world matrix).
    Bounds transformed(const Matrix4x4& m) const;
};

// Whatever the renderer keeps for a mesh (GL buffers); it owns and frees them. Game code never
// reads it.
class MeshGpuData {
  public:
    virtual ~MeshGpuData() = default;
};

class Mesh {
  public:
    Mesh() = default;
    // A copy has the same geometry and no GPU copy yet.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;                  // empty or one per vertex
    std::vector<Vector2> uv;                       // empty or one per vertex
    std::vector<Color> colors;                     // empty (white) or one per vertex
    std::vector<std::vector<uint32_t>> submeshes;  // triangle lists, three indices per triangle

    int subMeshCount() const { return int(submeshes.size()); }
    // Empty list for a submesh index out of range.
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    void SetTriangles(std::vector<uint32_t> triangles, int submesh);
    // Every submesh's triangles in one list (physics mesh colliders use it).
    std::vector<uint32_t> triangles() const;
    size_t triangleCount() const;

    const Bounds& bounds() const { return m_bounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();
    // After editing the arrays: bounds again and a new version for the renderer.
    void markModified();
    uint64_t version() const { return m_version; }

    // Empty when the mesh is consistent, otherwise what is wrong ("normals: 3 for 4 vertices").
    std::string validate() const;

    // The string that made this mesh ("gen:box", "meshes/car.obj"); scene files and clones write it.
    std::string source;
    mutable std::unique_ptr<MeshGpuData> gpu;  // set by the renderer

    // Resources::Load<Mesh>("meshes/x.obj").
    static std::shared_ptr<Mesh> loadAsset(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Mesh> parseObj(const std::string& text, const std::string& name,
                                          std::string& error);

  private:
    Bounds m_bounds;
    uint64_t m_version = 1;
};

}  // namespace oto
