/*
 * Turns the stunt park's three ways out into scene loads through OpenMapSteps, keeping no state of
 * its own, and registers the component's references and handlers by name.
 */
#include "game/modes/stunt_menu.h"

#include "game/level_flow/mode_table.h"
#include "game/modes/free_menu.h"
#include "platform/core/registry.h"

namespace oto {

void Stunt_Menu::Menu() {
    OpenMapSteps::LoadBuildIndex(Scenes::menu);
}

void Stunt_Menu::LevelSelect() {
    // The scene index comes from the stunt mode's table entry, so a change there also moves this
    // exit.
    OpenMapSteps::LoadBuildIndex(Modes::stunt.levelSelectScene);
}

void Stunt_Menu::Restart() {
    OpenMapSteps::ReloadActiveScene();
}

void registerStuntMenuType() {
    Registry& r = Registry::get();
    // A repeated call stops here, so the type is registered once.
    if (r.has("Stunt_Menu"))
        return;
    r.component<Stunt_Menu>("Stunt_Menu")
        .field("Control", &Stunt_Menu::Control)
        .field("cam_Mirror", &Stunt_Menu::cam_Mirror)
        .field("image_Mirror", &Stunt_Menu::image_Mirror)
        .method("Menu", &Stunt_Menu::Menu)
        .method("LevelSelect", &Stunt_Menu::LevelSelect)
        .method("Restart", &Stunt_Menu::Restart);
}

}  // namespace oto
