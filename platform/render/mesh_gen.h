#pragma once
// Mesh generators for the game's low-poly look: props, wheels, ramps, car bodies and kerbs are built
// from these rather than modelled. Every size is in metres and every mesh is centred on its bounds
// unless said otherwise. Faces are flat-shaded (split vertices, one normal per face) unless `smooth`.
//
// Scene files name a generated mesh with a source string (see meshFromSource):
//   gen:NAME[?key=value&key=value...]
// with numbers for values, lists of numbers separated by ',' and point lists by ';':
//   gen:box?size=4.1,1.45,1.8
//   gen:plane?size=20,20&cells=4,4
//   gen:cylinder?radius=0.5&height=1&segments=24&smooth=1      (radiusTop=R for a frustum)
//   gen:cone?radius=0.18&height=0.7&segments=12                 (a cylinder with radiusTop 0)
//   gen:sphere?radius=0.5&segments=16&rings=8
//   gen:wedge?size=3,0.8,5            (alias gen:ramp)
//   gen:tyre?radius=0.34&width=0.22&inner=0.22&bevel=0.04&segments=24   (alias gen:wheel)
//   gen:rim?radius=0.22&width=0.18&spokes=5&segments=24
//   gen:extrude?points=-2,0;2,0;1.6,1;-1.4,1&depth=1.8&axis=x
// Any other string is a mesh file under assets/ (meshes/*.obj, format in mesh.h).
#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace oto::meshgen {

enum class Axis { X, Y, Z };

// Box of the given size.
std::shared_ptr<Mesh> box(const Vector3& size = {1, 1, 1});
// Flat ground piece in the XZ plane facing +Y, split into cellsX × cellsZ quads (1..256 each).
std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int cellsX = 1, int cellsZ = 1);
// Upright (Y axis) cylinder or frustum; radiusTop 0 makes a cone. segments 3..256.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float radiusTop = 0.5f, float height = 1,
                               int segments = 16, bool caps = true, bool smooth = false);
// segments 3..256 around, rings 2..128 from pole to pole.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 8, bool smooth = false);
// Ramp: the full footprint on the bottom, a slope rising from the back-bottom edge (-Z) to the
// front-top edge (+Z), a vertical face at the front and triangular sides.
std::shared_ptr<Mesh> wedge(const Vector3& size = {1, 1, 1});
// Tyre turning about the X axis: outer radius, tread width, inner (rim) radius and a chamfer on the
// tread edges (0..half the width).
std::shared_ptr<Mesh> tyre(float radius = 0.34f, float width = 0.22f, float innerRadius = 0.22f,
                           float bevel = 0.04f, int segments = 24, bool smooth = true);
// Rim turning about the X axis: a barrel of the given radius and width, a hub and `spokes` spokes
// (0..16).
std::shared_ptr<Mesh> rim(float radius = 0.22f, float width = 0.18f, int spokes = 5, int segments = 24);
// A 2D outline (at least 3 points, either winding, no self-crossing) extruded by `depth`, centred.
// The outline's (u, v) lie in the plane across `axis`: for X they are (z, y) — a car's side
// profile; for Z they are (x, y) — a kerb's cross-section; for Y they are (x, z) — a ground marking.
std::shared_ptr<Mesh> extrude(const std::vector<Vector2>& outline, float depth = 1, Axis axis = Axis::X);
// Surface of revolution about the X axis of a closed profile of (axial, radius) points.
std::shared_ptr<Mesh> lathe(const std::vector<Vector2>& profile, int segments = 24, bool smooth = true);

// Appends `src` moved by `m` to `dst` (submesh by submesh).
void append(Mesh& dst, const Mesh& src, const Matrix4x4& m);

// Triangulates a simple polygon (ear clipping). Indices into `polygon`, counter-clockwise in (u, v).
// Empty when the polygon is degenerate.
std::vector<uint32_t> triangulate(const std::vector<Vector2>& polygon);

// Parses a "gen:" source string and builds the mesh; nullptr and `error` for a bad string.
std::shared_ptr<Mesh> fromString(const std::string& source, std::string& error);

}  // namespace oto::meshgen
