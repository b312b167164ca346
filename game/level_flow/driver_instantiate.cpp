#include "game/level_flow/driver_instantiate.h"

#include "game/player_data/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace oto {

void DriverInstantiate::Awake() {
    driverIndex = Prefs::GetInt(PrefKeys::driver, 0);
    if (!drivers || drivers->drivers.empty()) {
        Log::error("DriverInstantiate on " + gameObject()->name + " has no drivers list");
        return;
    }
    int index = driverIndex;
    if (index < 0 || index >= int(drivers->drivers.size())) {
        // A stored choice the list does not hold (an older or edited save): seat the stock figure.
        Log::warning("driver " + std::to_string(index) + " is not in the drivers list; seating driver 0");
        index = 0;
    }
    GameObject* figure = Instantiate(drivers->drivers[size_t(index)].get());
    if (!figure)
        return;
    figure->transform()->SetParent(transform(), false);
    figure->transform()->setLocalPosition(seat);
    figure->transform()->setLocalRotation(Quat::identity());
}

}  // namespace oto
