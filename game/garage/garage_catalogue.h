#pragma once
// What the garage sells: eleven categories of items for the player's car, each a numbered list whose
// index 0 is the stock item, with the preference keys that hold the choice and the bought flags, and
// the constant price of every item. The colour tables the cars are painted from are here too.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace oto {

// In the order the bought flags are listed and the lock icons are handled at menu start.
enum class GarageCategory {
    Rims,
    BodyColour,
    WindowTint,
    Exhaust,
    Spoiler,
    Decal,
    Detail,
    DetailOn,
    Cover,
    Neon,
    Driver,
};
inline constexpr int kGarageCategoryCount = 11;

struct GarageCategoryInfo {
    GarageCategory category;
    const char* handler;          // the item buttons' Menu handler ("JantClick", ...)
    const char* selectionKey;     // the chosen index ("jant", ...)
    const char* boughtPrefix;     // bought flag of item i: prefix + i ("j_5")
    std::span<const int> prices;  // one per item; the item count is its length; index 0 costs 0
};

namespace GarageCatalogue {

// Price tables, constants of the game (money).
extern const std::array<int, 21> rimPrice;
extern const std::array<int, 21> colorPrice;
extern const std::array<int, 21> windowPrice;
extern const std::array<int, 21> exhausetPrice;
extern const std::array<int, 21> spoylerPrice;
extern const std::array<int, 22> decalPrice;
extern const std::array<int, 21> detailPrice;
extern const std::array<int, 21> detailonPrice;
extern const std::array<int, 21> coverPrice;
extern const std::array<int, 21> neonPrice;
extern const std::array<int, 11> driverPrice;

// Every category, in GarageCategory order.
const std::array<GarageCategoryInfo, kGarageCategoryCount>& all();
const GarageCategoryInfo& info(GarageCategory category);
inline int itemCount(GarageCategory category) {
    return int(info(category).prices.size());
}
// The price of item `index`; -1 for an index outside the category (no such item).
int price(GarageCategory category, int index);
// "j_5" for rim 5.
std::string boughtKey(GarageCategory category, int index);

}  // namespace GarageCatalogue

// Colours as four bytes (red, green, blue, alpha); applied as byte / 255.
struct ColorBytes {
    uint8_t r, g, b, a;
};

// The four paint tables of the cars, rows 0..20; a row outside 0..20 reads as row 0.
namespace CarPaint {
inline constexpr int kRows = 21;
ColorBytes bodyColour(int row);        // garage and level car; row 0 (stock) red, row 2 white
ColorBytes garageWindowTint(int row);  // the garage car's windows
ColorBytes levelWindowTint(int row);   // the level car's windows (row 7 differs from the garage's)
ColorBytes levelNeonTint(int row);     // the level car's neon glow (row 0: none)
}  // namespace CarPaint

}  // namespace oto
