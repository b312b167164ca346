#pragma once
// The checkpoint marker: a trigger that counts the player's car once as it drives in, and asks the
// course to move it on to the next point. It counts again only after the car has left it (moving
// the marker away from the car counts as leaving).
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class Checkpoint;

class point : public Component {
  public:
    // The index of the course point the marker moves to next; 0 at the start of a run.
    static inline int point_number = 0;

    Ref<Checkpoint> cp;  // the scene's course
    bool next = false;   // the car may be counted

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace oto
