#pragma once
// The lock picture on a level button: the level opens once the level before it has a result, so
// finishing level 5 opens level 6 even while 2–4 are still locked. Evaluated once, when the
// selection scene starts.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace oto {

class Button;

class Locks : public Component {
  public:
    std::string str;        // result-key prefix of the mode: "p_", "career_", "cp_", "lap_", "ramps_"
    std::string levelName;  // the parent button's name ("1".."40"), read at start
    std::string lvl;        // the key tested: str + (level number − 2), the previous level's index
    int i = 0;              // that index
    Ref<Button> go;         // the parent's button, made non-interactive while locked

    void Start() override;
};

}  // namespace oto
