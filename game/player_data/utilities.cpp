/*
 * Changes the money balance and the owned flags straight in the preferences store. Each balance
 * change reads the stored value, or the default, and writes back a wrapped sum.
 */
#include "game/player_data/utilities.h"

#include "game/player_data/pref_keys.h"
#include "platform/core/prefs.h"

namespace oto {

// Money is a 32-bit balance; sums wrap as two's complement instead of overflowing undefinedly.
static int addWrapping(int a, int b) {
    return int(uint32_t(a) + uint32_t(b));
}

void Utilities::AddMoney(int amount) {
    Prefs::SetInt(PrefKeys::money,
                  addWrapping(Prefs::GetInt(PrefKeys::money, PrefKeys::moneyDefault), amount));
}

void Utilities::RemoveMoney(int amount) {
    // Negating as unsigned keeps the lowest int defined, where a plain -amount would overflow.
    Prefs::SetInt(PrefKeys::money, addWrapping(Prefs::GetInt(PrefKeys::money, PrefKeys::moneyDefault),
                                               int(0u - uint32_t(amount))));
}

void Utilities::BuyItem(int price, const std::string& boughtFlagKey,
                        const std::vector<PrefWrite>& selections) {
    std::vector<PrefWrite> writes;
    writes.reserve(selections.size() + 2);
    writes.push_back({PrefKeys::money, addWrapping(Prefs::GetInt(PrefKeys::money, PrefKeys::moneyDefault),
                                                   int(0u - uint32_t(price)))});
    // The flag is stored as an integer because GetLockState reads it back with GetInt.
    writes.push_back({boughtFlagKey, int32_t(1)});
    writes.insert(writes.end(), selections.begin(), selections.end());
    Prefs::SetMany(writes);
}

bool Utilities::GetLockState(const std::string& prefsKey) {
    // A key that was not written reads as 0, so the item counts as not owned.
    return Prefs::GetInt(prefsKey, 0) != 0;
}

}  // namespace oto
