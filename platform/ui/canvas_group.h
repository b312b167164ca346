#pragma once
// Fades and locks a whole panel at once: everything below it is drawn with `alpha` times its own
// opacity, and with interactable or blocksRaycasts false its controls do not react or its elements
// let pointers through to what lies behind. Groups above multiply in unless ignoreParentGroups.
#include "platform/core/component.h"

namespace oto {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    CanvasGroup() { ++s_live; }
    ~CanvasGroup() override { --s_live; }
    // Groups that exist anywhere: with none, no walk up the tree is needed.
    static int liveCount() { return s_live; }

  private:
    friend void registerUiTypes();  // registers the count, so a test sees one left alive
    static inline int s_live = 0;
};

// What the groups from `object` up to the top say, counting only active, enabled groups.
struct GroupEffect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupEffect groupEffectAt(const GameObject& object);

}  // namespace oto
