#pragma once
// Rotate: keeps the object spinning about its own y axis, half a turn a second, and, when `alt` is
// set, bobs that object down 0.8 m along its own y and back once a second (a showroom prop, a
// marker that turns and hovers).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace oto {

class Rotate : public Component {
  public:
    Ref<GameObject> alt;  // optional: the object that bobs

    void Start() override;
};

}  // namespace oto
