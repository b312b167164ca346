#pragma once
// The numbered level buttons of the selection scenes, one class per mode. A button object is named
// with its level number ("1".."40"); pressing it (Bas) records the level in the mode's static index
// and loads the level scene. The back key on a selection scene returns to the menu.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class LevelButtonBase : public Component {
  public:
    Ref<GameObject> loading;  // the selection scene's loading panel, shown while the level loads
    std::string levelName;    // the button object's name, recorded on press

    void Update() override;

  protected:
    // Steps 1–3 of a press: record the name, parse it into `index` (left alone when it is not a
    // decimal number), show the loading panel.
    void press(int& index);
};

class Level_Career : public LevelButtonBase {
  public:
    static inline int selectedLeveL_career = -1;
    void Awake() override;
    void Bas();
};

class Level_Cp : public LevelButtonBase {
  public:
    static inline int selectedLeveL_cp = -1;
    void Awake() override;
    void Bas();
};

class Level_Lap : public LevelButtonBase {
  public:
    static inline int selectedLeveL_lap = -1;
    void Awake() override;
    void Bas();
};

class Level_Park : public LevelButtonBase {
  public:
    static inline int selectedLeveL_park = -1;
    void Awake() override;
    void Bas();
};

class Level_Ramps : public LevelButtonBase {
  public:
    static inline int selectedLeveL_ramps = -1;
    void Awake() override;
    void Bas();
};

void registerLevelFlowTypes();

}  // namespace oto
