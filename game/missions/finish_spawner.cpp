/*
 * Starts a coroutine that waits out the frame, then clones the prefab under "finish", or logs an
 * error if either is missing.
 */
#include "game/missions/finish_spawner.h"

#include "platform/core/engine.h"
#include "platform/core/resources.h"

namespace oto {

void FinishSpawner::Start() {
    StartCoroutine(spawn());
}

Coroutine FinishSpawner::spawn() {
    co_await EndOfFrame{};
    GameObject* parent = GameObject::Find("finish");
    GameObject* prefab = Resources::LoadPrefab(prefabName);
    if (!parent || !prefab) {
        Log::error(missingMessage);
        co_return;
    }
    Instantiate(prefab, parent->transform(), false);
}

}  // namespace oto
