/*
 * Looks surfaces up by physics material and hands out manager-and-index handles that are resolved
 * anew at each use.
 */
#include "game/vehicle/ground_material_manager.h"

namespace oto {

GroundMaterial* GroundMaterialRef::get() const {
    GroundMaterialManager* m = manager.get();
    // The table may have shrunk since the handle was made.
    if (!m || index < 0 || index >= int(m->groundMaterials.size()))
        return nullptr;
    return &m->groundMaterials[size_t(index)];
}

GroundMaterial* GroundMaterialManager::GetGroundMaterial(
    const std::shared_ptr<PhysicMaterial>& physicMaterial) {
    for (GroundMaterial& g : groundMaterials)
        if (g.physicMaterial == physicMaterial)
            return &g;
    return nullptr;
}

GroundMaterialRef GroundMaterialManager::FindGroundMaterial(
    const std::shared_ptr<PhysicMaterial>& physicMaterial) {
    GroundMaterialRef ref;
    if (GroundMaterial* g = GetGroundMaterial(physicMaterial)) {
        ref.manager = this;
        // Vector storage is contiguous, so the pointer difference is the index; it names a slot,
        // not a particular entry.
        ref.index = int(g - groundMaterials.data());
    }
    return ref;
}

}  // namespace oto
