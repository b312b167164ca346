#include "game/level_flow/level_secimi.h"

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_templates.h"
#include "game/level_flow/mode_table.h"
#include "platform/core/engine.h"

namespace oto {

namespace {
void setActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get())
        g->SetActive(active);
}
}  // namespace

// In the creation hook, so the level exists when the managers look for it in Start. With neither
// mode flag set (the scene opened on its own) nothing is built and the managers stay as placed.
void level_secimi::Awake() {
    if (ModeFlags::checkpoint) {
        if (Camera* c = cam.get())
            c->farClipPlane = checkpointFarClip;
        setActive(gameManager_career, false);
        setActive(gameManager_cp, true);
        createLevel(lvl_checkpoint, Level_Cp::selectedLeveL_cp, "level_secimi (checkpoint)");
        if (GameObject* icon = cp_icon.get())
            Instantiate(icon, Vector3(0, 0, 0), Quat::identity());
    } else if (ModeFlags::career) {
        if (Camera* c = cam.get())
            c->farClipPlane = careerFarClip;
        createLevel(lvl_career, Level_Career::selectedLeveL_career, "level_secimi (career)");
        setActive(spawner, true);
        setActive(gameManager_cp, false);
        setActive(gameManager_career, true);
    }
}

}  // namespace oto
