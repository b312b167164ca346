#pragma once
// A level's start pose for the player's car, applied at the end of the first frame so it comes after
// every other placement made in that frame.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"

namespace oto {

class CarPosition : public Component {
  public:
    Ref<GameObject> car;      // "Car_0 (1)", found when created
    Vector3 carPos{0, 0, 0};  // start position, world metres
    int rot = 0;              // start heading, degrees about the vertical axis

    void Awake() override;
    void Start() override;

  private:
    Coroutine PlaceAtEndOfFrame();
};

}  // namespace oto
