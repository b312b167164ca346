/*
 * Copies four static flags onto four pictures each frame, so a picture follows its flag without
 * being told.
 */
#include "game/missions/ok_manager.h"

namespace oto {

namespace {
void showWhile(const Ref<GameObject>& picture, bool flag) {
    GameObject* go = picture.get();
    // SetActive is called only when the state really changes.
    if (go && go->activeSelf() != flag)
        go->SetActive(flag);
}
}  // namespace

void OkManager::Start() {
    saga_don = sola_don = ileri_git = sign = false;
}

void OkManager::Update() {
    showWhile(sag, saga_don);
    showWhile(sol, sola_don);
    showWhile(ileri, ileri_git);
    showWhile(yon_sign, sign);
}

}  // namespace oto
