#pragma once
// The reward of one level, carried by its level template; the level's manager pays it on a finish.
#include "platform/core/component.h"

namespace oto {

class LevelMoney : public Component {
  public:
    // Money paid for finishing the level, a plain amount >= 0. A template that sets none pays the
    // same 100 as a level without this component.
    int levelMoney = 100;
};

}  // namespace oto
