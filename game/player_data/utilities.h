#pragma once
// Money and ownership over the preferences store. Static operations only; no state of its own.
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace oto {

class Utilities {
  public:
    Utilities() = delete;
    // Reads "money" (17500 when never written), adds, writes back. No clamp either way.
    static void AddMoney(int amount);
    // Subtracts without checking the balance: the garage checks affordability before it offers a buy.
    static void RemoveMoney(int amount);
    // A purchase as one preferences commit: "money" less `price`, `boughtFlagKey` = 1 and the
    // `selections` (the category's selection key or keys) land together or not at all, so a crash at
    // any moment never leaves money spent without the item, nor the item without its price.
    static void BuyItem(int price, const std::string& boughtFlagKey,
                        const std::vector<PrefWrite>& selections);
    // True when the key holds a non-zero integer (the item is owned).
    static bool GetLockState(const std::string& prefsKey);
};

}  // namespace oto
