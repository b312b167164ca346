#pragma once
// The stunt park's manager ("Stunt"): ramps, kickers, a half-pipe, a banked wall and platforms to play
// on. Nothing to prepare at start, no goal, no clock, no failure and no reward: only the ways out.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class Stunt_Menu : public Component {
  public:
    Ref<GameObject> Control;
    Ref<GameObject> cam_Mirror, image_Mirror;

    void Menu();
    void LevelSelect();
    void Restart();
};

void registerStuntMenuType();

}  // namespace oto
