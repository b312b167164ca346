/*
 * Clones a prefab under a named scene object once at start, or logs an error and adds nothing if
 * either is missing.
 */
#include "game/missions/add_prefab_to_game_object.h"

#include "platform/core/engine.h"
#include "platform/core/resources.h"

namespace oto {

void AddPrefabToGameObject::Start() {
    GameObject* parent = GameObject::Find(parentName);
    GameObject* prefab = Resources::LoadPrefab(prefabName);
    if (!parent || !prefab) {
        Log::error(missingMessage);
        return;
    }
    GameObject* marker = Instantiate(prefab);
    Transform* t = marker->transform();
    // With false the clone keeps its local values instead of its world pose; the setters below
    // then replace them.
    t->SetParent(parent->transform(), false);
    t->setLocalPosition(markerLocalPosition);
    t->setLocalEulerAngles(markerLocalEuler);
    t->setLocalScale(markerLocalScale);
}

}  // namespace oto
