#pragma once
// The opening line of an open-map scene (free drive, drift, stunt): what there is to do there, shown
// for a few seconds when the drive starts and then faded out. Its text is the label's own key.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace oto {

class FreeModeLine : public Component {
  public:
    Ref<Text> label;
    Ref<GameObject> group;  // the line and its backing, hidden once faded
    float seconds = 5.0f;   // fully shown
    float fadeSeconds = 0.8f;
    float shownFor = 0;  // seconds since the start

    void Update() override;
};

void registerFreeModeLineType();

}  // namespace oto
