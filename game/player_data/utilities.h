#pragma once
// Money and ownership over the preferences store. Static operations only; no state of its own.
#include <string>

namespace oto {

class Utilities {
  public:
    Utilities() = delete;
    // Reads "money" (17500 when never written), adds, writes back. No clamp either way.
    static void AddMoney(int amount);
    // Subtracts without checking the balance: the garage checks affordability before it offers a buy.
    static void RemoveMoney(int amount);
    // True when the key holds a non-zero integer (the item is owned).
    static bool GetLockState(const std::string& prefsKey);
};

}  // namespace oto
