/*
 * Places the car on a random spawn point when the open map starts and leaves the scene through two
 * shared loading steps. One step loads by build index, the other by the active scene's name, and
 * both first undo the effects of a pause.
 */
#include "game/modes/free_menu.h"

#include "game/level_flow/scene_catalogue.h"
#include "game/modes/drift_menu.h"
#include "game/modes/free_mode_line.h"
#include "game/modes/free_night_lights.h"
#include "game/modes/stunt_menu.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace oto {

namespace OpenMapSteps {

namespace {
// The pause flag and the time scale are global and would outlive the scene change, so without this
// the next scene could open silent and frozen.
void running() {
    AudioListener::pause = false;
    Time::setTimeScale(1);
}
}  // namespace

void LoadBuildIndex(int buildIndex) {
    running();
    SceneManager::LoadScene(buildIndex);
}

void ReloadActiveScene() {
    running();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

}  // namespace OpenMapSteps

void Free_menu::Start() {
    ran = Random::Range(0, spawnCount);
    PlaceAt(ran);
}

void Free_menu::PlaceAt(int index) {
    GameObject* c = car.get();
    // A missing car or an index outside 0..3 leaves the car where the scene put it.
    if (!c || index < 0 || index >= spawnCount)
        return;
    Transform* t = c->transform();
    if (index == turnedSpawn)
        t->setPositionAndRotation(spawnPoints[index], Quat::Euler(0, turnedHeading, 0));
    else
        t->setPosition(spawnPoints[index]);
}

void Free_menu::Menu() {
    OpenMapSteps::LoadBuildIndex(Scenes::menu);
}

void Free_menu::Restart() {
    OpenMapSteps::ReloadActiveScene();
}

void registerOpenMapModeTypes() {
    Registry& r = Registry::get();
    // The name "Free_menu" stands for the whole group: if it is registered, the four calls at the
    // end are skipped too.
    if (r.has("Free_menu"))
        return;
    r.component<Free_menu>("Free_menu")
        .field("car", &Free_menu::car)
        .field("Control", &Free_menu::Control)
        .field("cam_Mirror", &Free_menu::cam_Mirror)
        .field("image_Mirror", &Free_menu::image_Mirror)
        .field("ran", &Free_menu::ran)
        .method("Menu", &Free_menu::Menu)
        .method("Restart", &Free_menu::Restart);
    registerDriftMenuType();
    registerStuntMenuType();
    registerFreeModeLineType();
    registerFreeNightLightsType();
}

}  // namespace oto
