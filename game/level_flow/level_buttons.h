#pragma once
// The numbered level buttons of the selection scenes, one class per mode with levels. A button
// object is named with its level number ("1".."40"); pressing it (Bas) records the level in the
// mode's static index and loads the level scene. The back key on a selection scene returns to the
// menu. What a button does for its mode is read from the mode's row (mode_table.h); a class only
// holds its mode's selected-level static, under the name the game's code and dumps use.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

struct ModeRow;

class LevelButtonBase : public Component {
  public:
    Ref<GameObject> loading;  // the selection scene's loading panel, shown while the level loads
    std::string levelName;    // the button object's name, recorded on press

    // Entering the selection scene: the mode's index back to -1, its mode flag up.
    void Awake() override;
    void Update() override;
    // Record the name, parse it into the mode's index (left alone when it is not a decimal
    // number), show the loading panel, load the level scene.
    void Bas();

  protected:
    explicit LevelButtonBase(const ModeRow& mode) : m_mode(&mode) {}

  private:
    const ModeRow* m_mode;
};

class Level_Career : public LevelButtonBase {
  public:
    static inline int selectedLeveL_career = -1;
    Level_Career();
};

class Level_Cp : public LevelButtonBase {
  public:
    static inline int selectedLeveL_cp = -1;
    Level_Cp();
};

class Level_Lap : public LevelButtonBase {
  public:
    static inline int selectedLeveL_lap = -1;
    Level_Lap();
};

class Level_Park : public LevelButtonBase {
  public:
    static inline int selectedLeveL_park = -1;
    Level_Park();
};

class Level_Ramps : public LevelButtonBase {
  public:
    static inline int selectedLeveL_ramps = -1;
    Level_Ramps();
};

void registerLevelFlowTypes();

}  // namespace oto
