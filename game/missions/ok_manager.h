#pragma once
// The guidance arrows on the level's HUD: each picture is shown exactly while its flag is up. The
// direction triggers along the road raise and lower the flags as the car passes through them.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class OkManager : public Component {
  public:
    static inline bool saga_don = false;   // turn right (yon_sag)
    static inline bool sola_don = false;   // turn left (yon_sol)
    static inline bool ileri_git = false;  // go straight on (yon_ileri)
    static inline bool sign = false;       // the sign picture (yon_sign)

    Ref<GameObject> sag, sol, ileri, yon_sign;

    // A new level starts with no arrow up, whatever the last one left behind.
    void Start() override;
    void Update() override;
};

}  // namespace oto
