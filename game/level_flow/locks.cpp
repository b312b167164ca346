#include "game/level_flow/locks.h"

#include <cstdint>

#include "game/level_flow/level_progress_types.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"

namespace oto {

void Locks::Start() {
    Transform* parent = transform()->parent();
    if (!parent)
        return;  // no button above: nothing to open or close
    levelName = parent->gameObject()->name;
    int number = 0;
    // A parent that is not numbered leaves both the lock and the button as the scene has them.
    if (!parseLevelNumber(levelName, number))
        return;
    lvl = levelResultKey(str, number, -2);
    const int64_t previous = int64_t(number) - 2;
    i = previous < INT32_MIN ? INT32_MIN : int(previous);
    if (Prefs::GetInt(lvl, 0) != 0) {
        Destroy(gameObject());
        return;
    }
    go = parent->gameObject()->GetComponent<Button>();
    if (Button* button = go.get()) {
        button->interactable = false;
    } else {
        Log::error("Locks on \"" + gameObject()->path() + "\": the parent \"" + levelName +
                   "\" has no Button to lock");
    }
}

}  // namespace oto
