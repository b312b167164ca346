#pragma once
// Which mesh an object shows. Scene files name it by a source string: "gen:box?size=1,2,3" for a
// generated mesh (grammar in mesh_gen.h) or a mesh file path ("meshes/car_body.obj").
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace oto {

class MeshFilter : public Component {
  public:
    // Shared with every filter naming the same source: edit it and they all change.
    std::shared_ptr<Mesh> sharedMesh;

    // This filter's own copy, made on first use (later calls return the same copy); nullptr
    // without a mesh.
    Mesh* mesh();
    void setMesh(std::shared_ptr<Mesh> m);

  private:
    bool m_ownCopy = false;
};

// The mesh for a source string: "gen:…" is built (and shared per string), anything else loads
// from assets/ through Resources. nullptr and `error` for a bad string or a missing file.
std::shared_ptr<Mesh> meshFromSource(const std::string& source, std::string& error);

}  // namespace oto
