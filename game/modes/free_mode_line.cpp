/*
 * Passes the opening line to fadeOpeningLine each frame, with shownFor carrying the elapsed time
 * between calls, until the group is hidden.
 */
#include "game/modes/free_mode_line.h"

#include "game/modes/level_end_cues.h"
#include "platform/core/registry.h"

namespace oto {

void FreeModeLine::Update() {
    GameObject* g = group.get();
    // Without a group the updates go on, and the label simply stays at zero alpha after the fade.
    if (g && !g->activeSelf())
        return;
    fadeOpeningLine(g, label.get(), shownFor, seconds, fadeSeconds);
}

void registerFreeModeLineType() {
    Registry& r = Registry::get();
    if (r.has("FreeModeLine"))
        return;
    r.component<FreeModeLine>("FreeModeLine")
        .field("label", &FreeModeLine::label)
        .field("group", &FreeModeLine::group)
        .field("seconds", &FreeModeLine::seconds)
        .field("fadeSeconds", &FreeModeLine::fadeSeconds)
        .field("shownFor", &FreeModeLine::shownFor);
}

}  // namespace oto
