/*
 * Switches its own object off when the stored flag is 1; the button handler writes that flag.
 */
#include "game/controls/gear_tutor.h"

#include "platform/core/game_object.h"
#include "platform/core/prefs.h"

namespace oto {

void GearTutor::OnEnable() {
    if (Prefs::GetInt(prefsName, 0) == 1)
        gameObject()->SetActive(false);
}

void GearTutor::onPressButton() {
    Prefs::SetInt(prefsName, 1);
    gameObject()->SetActive(false);
}

}  // namespace oto
