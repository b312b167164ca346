/*
 * Keeps a list of the enabled mesh renderers and manages their materials. OnEnable and OnDisable
 * enter and remove the object, and allRenderers() exposes the list. Materials start out shared;
 * material() and materials() replace a slot with a private copy on first request and note that in
 * m_ownCopy, which runs parallel to sharedMaterials.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/live_list.h"
#include "platform/render/mesh_filter.h"

namespace oto {
namespace {
LiveList<MeshRenderer>& renderers() {
    static LiveList<MeshRenderer> list;
    return list;
}
}  // namespace

MeshRenderer::~MeshRenderer() {
    // Also covers an object destroyed while still enabled. After OnDisable this is a second
    // removal for the same slot.
    renderers().remove(m_slot);
}
void MeshRenderer::OnEnable() {
    renderers().add(this, m_slot);
}
void MeshRenderer::OnDisable() {
    renderers().remove(m_slot);
}
const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return renderers().items();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // Without this, material() would take the new shared material for a private copy and hand it
    // out for editing.
    if (!m_ownCopy.empty())
        m_ownCopy[0] = false;
}

Material* MeshRenderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials[0])
        return nullptr;
    if (m_ownCopy.size() < sharedMaterials.size())
        m_ownCopy.resize(sharedMaterials.size(), false);
    // Later calls return the same copy, so changes made through the pointer add up. The slot owns
    // it.
    if (!m_ownCopy[0]) {
        auto copy = std::make_shared<Material>(*sharedMaterials[0]);
        copy->name = sharedMaterials[0]->name + " (Instance)";
        sharedMaterials[0] = std::move(copy);
        m_ownCopy[0] = true;
    }
    return sharedMaterials[0].get();
}

std::vector<Material*> MeshRenderer::materials() {
    if (m_ownCopy.size() < sharedMaterials.size())
        m_ownCopy.resize(sharedMaterials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (sharedMaterials[i] && !m_ownCopy[i]) {
            auto copy = std::make_shared<Material>(*sharedMaterials[i]);
            copy->name = sharedMaterials[i]->name + " (Instance)";
            sharedMaterials[i] = std::move(copy);
            m_ownCopy[i] = true;
        }
        // Empty slots give nullptr, so positions in the result match the submesh slots.
        out.push_back(sharedMaterials[i].get());
    }
    return out;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    if (!f || !f->sharedMesh)
        return {transform()->position(), Vector3(0)};
    return f->sharedMesh->bounds().transformed(transform()->localToWorldMatrix());
}

}  // namespace oto
