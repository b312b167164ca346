#pragma once
// A time pickup of a checkpoint run: touching it fills the time bar again (the whole limit once
// more) and it hops to another of its four spots.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"

namespace oto {

class AddTime : public Component {
  public:
    std::vector<Ref<Transform>> pos;  // the four spots it can stand on
    Ref<Image> timeBar;               // the time bar, found by the name "timeBar"
    int rnd = 0;                      // the spot it started on (kept for the whole run)
    int rnd2 = 0;                     // the draw at the latest pickup
    bool next = false;                // the pickup may be collected

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The spot a pickup moves to, from its start spot and the draw (both 0-3): the draw itself,
    // unless it equals the start spot, which sends it to the opposite end of the list.
    static int SpotAfterPickup(int startSpot, int draw);

  private:
    void MoveTo(int spot);
};

}  // namespace oto
