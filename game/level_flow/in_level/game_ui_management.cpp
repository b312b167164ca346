#include "game/level_flow/in_level/game_ui_management.h"

#include "game/controls/button_ic.h"
#include "game/level_flow/mode_table.h"
#include "game/level_flow/scene_catalogue.h"
#include "game/services/admanager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace oto {

namespace {

void show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* go = object.get())
        go->SetActive(visible);
}

// Time scale 1 and audio unpaused: the state every scene change leaves the game in.
void setRunning() {
    AudioListener::pause = false;
    Time::setTimeScale(1);
}

// The loading panel covers the level for its wait: the level must not play on under it (a rolling
// car would hit a cone and open the failure panel behind the loading screen, the clock would run
// out). The pause panel and the controls go, game time stands still, and the wait counts real
// seconds instead; the music and the engine note go on as the panel says "loading".
void freezeUnderLoading(const Ref<GameObject>& loading, const Ref<GameObject>& pausePanel,
                        const Ref<GameObject>& controls) {
    show(loading, true);
    show(pausePanel, false);
    show(controls, false);
    AudioListener::pause = false;
    Time::setTimeScale(0);
}

}  // namespace

void GameUImanagement::Start() {
    // The in-car panel's own pause and resume buttons then show and hide this same panel.
    if (button_ic* panel = button_ic::instance.get())
        panel->pauseObje = pauseObje;
    else
        Log::warning(
            "GameUImanagement: the level has no in-car panel (button_ic) to hand the pause panel to");

    if (Admanager* ads = Admanager::instance.get()) {
        ads->HideMiddleBanner();
        ads->HideBanner();
        ads->ShowInterstitialAd();  // shows one if ready, and starts loading the next
    }
    StartCoroutine(hideBannerAgain());
}

Coroutine GameUImanagement::hideBannerAgain() {
    co_await WaitForSeconds{bannerHideAgainSeconds};
    if (Admanager* ads = Admanager::instance.get())
        ads->HideBanner();
}

void GameUImanagement::newPause() {
    show(pauseObje, true);
    AudioListener::pause = true;
    Time::setTimeScale(0);
    show(control, false);
}

void GameUImanagement::newPauseToCont() {
    show(pauseObje, false);
    setRunning();
    show(control, true);
}

void GameUImanagement::Menu() {
    freezeUnderLoading(loading, pauseObje, control);
    StartCoroutine(menuAfterLoading());
}

Coroutine GameUImanagement::menuAfterLoading() {
    co_await WaitForSecondsRealtime{loadingWaitSeconds};
    setRunning();
    SceneManager::LoadScene(Scenes::menu);
}

void GameUImanagement::NormalRestart() {
    freezeUnderLoading(loading, pauseObje, control);
    StartCoroutine(restartAfterLoading());
}

Coroutine GameUImanagement::restartAfterLoading() {
    co_await WaitForSecondsRealtime{loadingWaitSeconds};
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    setRunning();
}

void GameUImanagement::Restart() {
    Modes::restartLevel(Modes::career);
    setRunning();
}

void GameUImanagement::advance(const ModeRow& mode) {
    Modes::nextLevel(mode);
    setRunning();
}

void GameUImanagement::NextLevel_Career() {
    advance(Modes::career);
}

void GameUImanagement::NextLevelCP() {
    advance(Modes::checkpoint);
}

void GameUImanagement::NextLevel(const std::string& GameMode) {
    if (const ModeRow* mode = Modes::byInLevelName(GameMode)) {
        advance(*mode);
    } else {
        Log::warning("GameUImanagement.NextLevel: unknown mode \"" + GameMode +
                     "\" (expected \"Career\" or \"Cp\"); the career level restarts");
        Restart();
    }
}

void GameUImanagement::SkipLevel(const std::string& GameMode) {
    // No level result is written: the skipped level stays unfinished on the selection scene.
    const ModeRow* mode = Modes::byInLevelName(GameMode);
    if (mode && mode->skippable) {
        advance(*mode);
    } else {
        Log::warning("GameUImanagement.SkipLevel: unknown mode \"" + GameMode +
                     "\" (expected \"Career\" or \"Cp\"); nothing skipped");
    }
}

}  // namespace oto
