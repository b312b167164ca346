#pragma once
// The in-level menu of every level scene: the pause panel, the ways out of a level (menu, restart,
// next level, skip level) and the advertising at level start (banners hidden, an interstitial if
// one is ready). Career and checkpoint levels alternate between "Free_0" and "Free_1" by the level
// index, so next and skip always switch scene.
//
// Every operation that leaves the level sets the game running again (time scale 1, audio
// unpaused) before the scene changes: the time scale and the audio pause are global and survive
// the load, and a level that started frozen would stall its clock, its car and its own timed start
// steps. That includes the checkpoint next and the skip operations, which the failure panels reach
// while the game is stopped (running out of fuel stops it).
#include <string>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace oto {

struct ModeRow;

class GameUImanagement : public Component {
  public:
    // NextLevel and SkipLevel take the mode by the in-level name of its row in the mode table
    // ("Career", "Cp"); the mode's row says how it moves on.

    // Seconds the loading panel (with its medium-rectangle banner) stays up before Menu and
    // NormalRestart change scene. Real seconds: the level stands still (time scale 0) under the
    // panel, and the next scene starts at normal speed.
    static constexpr float loadingWaitSeconds = 7;
    // Seconds of game time after the level start when the top banner is hidden once more: a banner
    // asked for by the menu may only finish loading (and show itself) after the level has started.
    static constexpr float bannerHideAgainSeconds = 6;

    Ref<GameObject> pauseObje;  // the pause panel; also handed to the in-car panel at start
    Ref<GameObject> control;    // the on-screen driving controls, hidden while paused
    Ref<GameObject> loading;    // the loading panel (carries loadingmanager)

    void Start() override;

    // Pause panel.
    void newPause();
    void newPauseToCont();

    // Leaving the level: through the loading panel after the wait...
    void Menu();
    void NormalRestart();
    // ...or at once.
    void Restart();
    void NextLevel_Career();
    void NextLevelCP();
    void NextLevel(const std::string& GameMode);
    void SkipLevel(const std::string& GameMode);

  private:
    Coroutine hideBannerAgain();
    Coroutine menuAfterLoading();
    Coroutine restartAfterLoading();
    // The next level of `mode` (the menu after the last level), with the game set running.
    static void advance(const ModeRow& mode);
};

}  // namespace oto
