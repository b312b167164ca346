/*
 * Keeps the list of enabled text meshes that the renderer walks: enabling adds a text, disabling
 * or destroying it takes it out by its slot.
 */
#include "platform/render/text_mesh.h"

#include "platform/render/live_list.h"

namespace oto {
namespace {
LiveList<TextMesh>& texts() {
    static LiveList<TextMesh> list;
    return list;
}
}  // namespace

TextMesh::~TextMesh() {
    texts().remove(m_slot);
}
void TextMesh::OnEnable() {
    texts().add(this, m_slot);
}
void TextMesh::OnDisable() {
    texts().remove(m_slot);
}
const std::vector<TextMesh*>& TextMesh::allTextMeshes() {
    return texts().items();
}

}  // namespace oto
