/*
 * Carries a press on a numbered level button through to the level scene, and registers the
 * level-flow components. The five button classes differ only in the mode row they hand to the
 * base, which does all the work through that row. A press stores the level index in a static, so
 * the choice outlives the scene change and the set-up component of the level scene can read it to
 * pick a template.
 */
#include "game/level_flow/level_buttons.h"

#include <charconv>

#include "game/level_flow/back_key.h"
#include "game/level_flow/car_position.h"
#include "game/level_flow/driver_instantiate.h"
#include "game/level_flow/level_secim_park.h"
#include "game/level_flow/level_secim_ramp.h"
#include "game/level_flow/level_secimi.h"
#include "game/level_flow/level_secimi_lap.h"
#include "game/level_flow/mode_table.h"
#include "game/level_flow/scene_button.h"
#include "game/level_flow/scene_catalogue.h"
#include "game/level_flow/ui_clicks.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"

namespace oto {

namespace {
// A plain decimal number, optionally signed; nothing else.
bool parseDecimal(const std::string& s, int& out) {
    if (s.empty())
        return false;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reports success even when it stops early: "12a" gives 12 with end at the "a", so
    // the end check is what refuses it. A number beyond int is reported in ec. Either way out
    // keeps the caller's value.
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    out = v;
    return true;
}
}  // namespace

// Runs once per button object, so enterSelection is called for the same row as many times as the
// scene has buttons and has to give the same result each time.
void LevelButtonBase::Awake() {
    Modes::enterSelection(*m_mode);
}

void LevelButtonBase::Update() {
    if (Input::GetKeyDown(KeyCode::Escape))
        SceneManager::LoadScene(Scenes::menu);
}

void LevelButtonBase::Bas() {
    // A reference, so the assignment below writes straight to the mode's selected level and not to
    // a copy.
    int& index = *m_mode->selectedLevel;
    levelName = gameObject()->name;
    int number = 0;
    // Button "1" stores 0 and button "40" stores 39. With any other kind of name the index keeps
    // its earlier value, and that value goes to levelSceneOf.
    if (parseDecimal(levelName, number))
        index = number - 1;
    if (GameObject* panel = loading.get())
        panel->SetActive(true);
    // Comes after the index is written, because both the choice of scene here and the set-up in
    // the new scene depend on it.
    SceneManager::LoadScene(Modes::levelSceneOf(*m_mode, index));
}

// The base keeps just the address of the row, so the rows must outlive the buttons.
Level_Career::Level_Career() : LevelButtonBase(Modes::career) {}
Level_Cp::Level_Cp() : LevelButtonBase(Modes::checkpoint) {}
Level_Lap::Level_Lap() : LevelButtonBase(Modes::lap) {}
Level_Park::Level_Park() : LevelButtonBase(Modes::parking) {}
Level_Ramps::Level_Ramps() : LevelButtonBase(Modes::ramp) {}

namespace {
// The three members belong to LevelButtonBase, so &T::loading has the base's member pointer type
// whichever T is used; one template therefore serves all five classes.
template <class T>
void registerLevelButton(Registry& r, const char* name) {
    r.component<T>(name)
        .field("loading", &T::loading)
        .field("levelName", &T::levelName)
        .method("Bas", &T::Bas);
}
}  // namespace

void registerLevelFlowTypes() {
    Registry& r = Registry::get();
    // Level_Park stands for the whole group, statics included: a second call adds nothing.
    if (r.has("Level_Park"))
        return;
    registerLevelButton<Level_Career>(r, "Level_Career");
    registerLevelButton<Level_Cp>(r, "Level_Cp");
    registerLevelButton<Level_Lap>(r, "Level_Lap");
    registerLevelButton<Level_Park>(r, "Level_Park");
    registerLevelButton<Level_Ramps>(r, "Level_Ramps");
    r.component<BackKey>("BackKey");
    r.component<SceneButton>("SceneButton")
        .field("buildIndex", &SceneButton::buildIndex)
        .method("Open", &SceneButton::Open);
    r.component<level_secim_park>("level_secim_park").field("lvl_park", &level_secim_park::lvl_park);
    r.component<level_secim_ramp>("level_secim_ramp").field("lvl_ramp", &level_secim_ramp::lvl_ramp);
    r.component<level_secimi>("level_secimi")
        .field("lvl_checkpoint", &level_secimi::lvl_checkpoint)
        .field("lvl_career", &level_secimi::lvl_career)
        .field("cp_icon", &level_secimi::cp_icon)
        .field("spawner", &level_secimi::spawner)
        .field("gameManager_cp", &level_secimi::gameManager_cp)
        .field("gameManager_career", &level_secimi::gameManager_career)
        .field("cam", &level_secimi::cam);
    r.component<level_secimi_lap>("level_secimi_lap").field("lvl_lap", &level_secimi_lap::lvl_lap);
    r.component<CarPosition>("CarPosition")
        .field("car", &CarPosition::car)
        .field("carPos", &CarPosition::carPos)
        .field("rot", &CarPosition::rot);
    r.component<DriverInstantiate>("DriverInstantiate")
        .field("drivers", &DriverInstantiate::drivers)
        .field("driverIndex", &DriverInstantiate::driverIndex);
    // Statics belong to no object, so they are registered by address under a "Class.member" name.
    r.addStatic("Level_Career.selectedLeveL_career", &Level_Career::selectedLeveL_career);
    r.addStatic("Level_Cp.selectedLeveL_cp", &Level_Cp::selectedLeveL_cp);
    r.addStatic("Level_Lap.selectedLeveL_lap", &Level_Lap::selectedLeveL_lap);
    r.addStatic("Level_Park.selectedLeveL_park", &Level_Park::selectedLeveL_park);
    r.addStatic("Level_Ramps.selectedLeveL_ramps", &Level_Ramps::selectedLeveL_ramps);
    r.component<UiClicks>("UiClicks")
        .field("source", &UiClicks::source)
        .field("click", &UiClicks::click)
        .field("volume", &UiClicks::volume)
        .field("wired", &UiClicks::wired)
        .field("clicks", &UiClicks::clicks);
}

}  // namespace oto
