#pragma once
// Draws the object's MeshFilter mesh with one material per submesh (the last material repeats for
// submeshes past the list). Scene files give "materials" as a list of material references, or
// one reference: a file path ("materials/body.json") shared by everyone naming it, or an inline
// object in the material file format.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace oto {

class MeshRenderer : public Component {
  public:
    ~MeshRenderer() override;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Never drawn by a camera, only into the sun's shadow map (with castShadows): a cheap stand-in
    // that throws the shadow of a detailed part which itself casts none.
    bool shadowsOnly = false;

    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use, as game code expects when
    // it recolours one object; the shared material stays as it was. nullptr without materials.
    Material* material();
    // Own copies of every material.
    std::vector<Material*> materials();

    // World-space box of the mesh (empty box at the object's position without a mesh).
    Bounds bounds() const;

    static const std::vector<MeshRenderer*>& allRenderers();

    // The renderer's memory of where this mesh stood last frame (world matrix and world box), reused
    // while neither the transforms above it nor the mesh change. Not for game code.
    struct WorldCache {
        uint64_t stamp = 0;  // 0: nothing cached
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        Matrix4x4 model{1};
        Bounds bounds;
    };
    mutable WorldCache worldCache;

    void OnEnable() override;
    void OnDisable() override;

  private:
    size_t m_slot = SIZE_MAX;
    std::vector<bool> m_ownCopy;
};

}  // namespace oto
