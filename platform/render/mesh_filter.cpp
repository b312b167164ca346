/*
 * Gives a filter its mesh, either shared or as a private copy made the first time mesh() is
 * called, and resolves source strings through a cache of generated meshes or through Resources.
 */
#include "platform/render/mesh_filter.h"

#include <unordered_map>

#include "platform/core/resources.h"
#include "platform/render/mesh_gen.h"

namespace oto {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh)
        return nullptr;
    if (!m_ownCopy) {
        auto copy = std::make_shared<Mesh>(*sharedMesh);
        // The copy may be edited, so it must not go on naming a source that yields the unedited
        // shape.
        copy->source.clear();
        sharedMesh = std::move(copy);
        m_ownCopy = true;
    }
    return sharedMesh.get();
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
    sharedMesh = std::move(m);
    m_ownCopy = true;  // what game code hands over is its own
}

std::shared_ptr<Mesh> meshFromSource(const std::string& source, std::string& error) {
    if (source.rfind("gen:", 0) == 0) {
        // Generated meshes are small and named by their parameters: one per distinct string.
        static std::unordered_map<std::string, std::shared_ptr<Mesh>> cache;
        auto it = cache.find(source);
        if (it != cache.end())
            return it->second;
        std::shared_ptr<Mesh> m = meshgen::fromString(source, error);
        // Failures are not cached, so a bad string sets the error on every call.
        if (m)
            cache.emplace(source, m);
        return m;
    }
    std::shared_ptr<Mesh> m = Resources::Load<Mesh>(source);
    if (!m) {
        error = "mesh file \"" + source + "\" could not be loaded (see the log)";
        return nullptr;
    }
    if (m->source.empty())
        m->source = source;
    return m;
}

}  // namespace oto
