#include "game/services/ad_game_over.h"

#include "game/services/admanager.h"

namespace oto {

void AD_GameOver::Start() {
    // A run without the ad manager (a level opened straight from a test or the runner) has no
    // banner to hide.
    Admanager* ads = Admanager::instance.get();
    if (!ads)
        return;
    ads->HideMiddleBanner();
    ads->HideMiddleBanner();
}

}  // namespace oto
