/*
 * Starts a drift session with traction control off and offers the ways out of it. Start finds the
 * vehicle and switches the assist off once; the exit methods load a scene or reload the current
 * one. No per-frame work is done here.
 */
#include "game/modes/drift_menu.h"

#include "game/level_flow/mode_table.h"
#include "game/modes/free_menu.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto {

void Drift_Menu::Start() {
    vehicleController = FindObjectOfType<VehicleController>();
    // Set before the vehicle is checked, so the indicator reads off even when no controller was
    // found.
    ShowTCS(false);
    if (VehicleController* vc = vehicleController.get())
        vc->tractionControl = false;
}

// Changes the pictures only; the assist itself is left as it is.
void Drift_Menu::ShowTCS(bool on) {
    if (GameObject* o = TCSon.get())
        o->SetActive(on);
    if (GameObject* o = TCSoff.get())
        o->SetActive(!on);
}

void Drift_Menu::Menu() {
    OpenMapSteps::LoadBuildIndex(Scenes::menu);
}

void Drift_Menu::LevelSelect() {
    OpenMapSteps::LoadBuildIndex(Modes::drift.levelSelectScene);
}

void Drift_Menu::Restart() {
    OpenMapSteps::ReloadActiveScene();
}

void registerDriftMenuType() {
    Registry& r = Registry::get();
    if (r.has("Drift_Menu"))
        return;
    r.component<Drift_Menu>("Drift_Menu")
        .field("TCSon", &Drift_Menu::TCSon)
        .field("TCSoff", &Drift_Menu::TCSoff)
        .field("Control", &Drift_Menu::Control)
        .field("vehicleController", &Drift_Menu::vehicleController)
        .field("cam_Mirror", &Drift_Menu::cam_Mirror)
        .field("image_Mirror", &Drift_Menu::image_Mirror)
        .method("Menu", &Drift_Menu::Menu)
        .method("LevelSelect", &Drift_Menu::LevelSelect)
        .method("Restart", &Drift_Menu::Restart)
        .method("ShowTCS", &Drift_Menu::ShowTCS);
}

}  // namespace oto
