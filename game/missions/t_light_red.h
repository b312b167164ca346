#pragma once
// A red-light zone at a light's stop line. The town's lights switch the zone's object on only while
// their lamp is red, so entering it means running the light; the career manager ends the lesson.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class t_light_red : public Component {
  public:
    // The car drove into a red-light zone in this level. Nothing lowers it during the level, even if
    // the car stops inside.
    static inline bool kirmizi = false;

    // The flag is cleared when the level's first zone starts. A zone whose light is green at level
    // start starts later, the first time its light turns red; clearing then could wipe a violation
    // at another light in the same frame before the career manager has seen it, so only the first
    // zone of a loaded scene clears (the one held here; a new scene has destroyed it).
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    static inline Ref<GameObject> s_clearedBy;
};

}  // namespace oto
