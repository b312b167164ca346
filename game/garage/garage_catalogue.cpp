/*
 * Answers the garage's questions about what an item costs, which preference keys belong to it and
 * which colour a paint row gives. The price arrays are expanded from short runs and viewed, not
 * copied, by one table with a row per category; info() picks the row and the other lookups go
 * through it. The paint functions first turn an unknown row into row 0, then read a table or take
 * the body table's hue with an alpha of their own.
 */
#include "game/garage/garage_catalogue.h"

#include "game/player_data/pref_keys.h"

namespace oto {

namespace {

// A price table from runs of equal prices: {first index, last index, price}; index 0 stays 0.
struct PriceRun {
    int first, last, price;
};
// Entries that no run covers stay 0, which is how index 0 becomes free. A run's last index is
// inclusive and must be below N, as the loop writes without a check of its own.
template <std::size_t N>
constexpr std::array<int, N> prices(std::initializer_list<PriceRun> runs) {
    std::array<int, N> table{};
    for (const PriceRun& run : runs)
        for (int i = run.first; i <= run.last; ++i)
            table[std::size_t(i)] = run.price;
    return table;
}

}  // namespace

namespace GarageCatalogue {

const std::array<int, 21> rimPrice =
    prices<21>({{1, 2, 15000}, {3, 10, 24000}, {11, 16, 32000}, {17, 20, 37000}});
const std::array<int, 21> colorPrice = prices<21>({{1, 20, 12500}});
const std::array<int, 21> windowPrice = prices<21>({{1, 20, 10000}});
const std::array<int, 21> exhausetPrice = prices<21>({{1, 5, 20000}, {6, 10, 26000}, {11, 20, 28000}});
const std::array<int, 21> spoylerPrice = prices<21>({{1, 10, 30000}, {11, 20, 35000}});
// One entry longer than the other item tables of this kind, so decal 21 exists and costs 15000.
const std::array<int, 22> decalPrice = prices<22>({{1, 5, 10000}, {6, 10, 13000}, {11, 21, 15000}});
const std::array<int, 21> detailPrice = prices<21>({{1, 5, 7000}, {6, 10, 9000}, {11, 20, 11000}});
// A copy of the table above, so a change to the detail prices changes these as well. It has to
// stay below detailPrice, because it is initialised from it.
const std::array<int, 21> detailonPrice = detailPrice;
const std::array<int, 21> coverPrice = prices<21>({{1, 5, 40000}, {6, 10, 48000}, {11, 20, 51000}});
const std::array<int, 21> neonPrice = prices<21>({{1, 20, 19500}});
const std::array<int, 11> driverPrice = prices<11>({{1, 4, 83000}, {5, 10, 98000}});

// The rows must stay in GarageCategory order: info() uses the enum value as the row number, so a
// misplaced row would give a category another one's keys and prices.
const std::array<GarageCategoryInfo, kGarageCategoryCount>& all() {
    using C = GarageCategory;
    namespace K = PrefKeys;
    static const std::array<GarageCategoryInfo, kGarageCategoryCount> table{{
        {C::Rims, "JantClick", K::jant, K::boughtRim, rimPrice},
        {C::BodyColour, "ColorClick", K::renk, K::boughtColour, colorPrice},
        {C::WindowTint, "WindowClick", K::renkCam, K::boughtWindowTint, windowPrice},
        {C::Exhaust, "ExhaustClick", K::egzoz, K::boughtExhaust, exhausetPrice},
        {C::Spoiler, "SpoilerClick", K::spoyler, K::boughtSpoiler, spoylerPrice},
        {C::Decal, "DecalClick", K::decal, K::boughtDecal, decalPrice},
        {C::Detail, "DetailClick", K::detail, K::boughtDetail, detailPrice},
        {C::DetailOn, "DetailonClick", K::detailon, K::boughtDetailOn, detailonPrice},
        {C::Cover, "coverClick", K::cover, K::boughtCover, coverPrice},
        {C::Neon, "NeonClick", K::neon, K::boughtNeon, neonPrice},
        {C::Driver, "DriverClick", K::driver, K::boughtDriver, driverPrice},
    }};
    return table;
}

const GarageCategoryInfo& info(GarageCategory category) {
    return all()[std::size_t(category)];
}

int price(GarageCategory category, int index) {
    const auto& table = info(category).prices;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. For drivers, index 10 gives 98000 and index 11 gives -1.
    return index >= 0 && std::size_t(index) < table.size() ? table[std::size_t(index)] : -1;
}

std::string boughtKey(GarageCategory category, int index) {
    // The index goes into the key as it is; unlike price(), nothing here tells whether such an
    // item exists.
    return PrefKeys::indexed(info(category).boughtPrefix, index);
}

}  // namespace GarageCatalogue

namespace CarPaint {
namespace {

// Rows 6..20 share one hue in all four tables; only the alphas differ (and rows 0..5, and the
// garage's window row 7).
constexpr std::array<ColorBytes, kRows> kBody{{
    {255, 255, 255, 255}, {50, 50, 50, 255},   {255, 0, 0, 255},    {0, 200, 0, 255},    {0, 120, 200, 255},
    {255, 240, 0, 255},   {0, 160, 140, 255},  {255, 69, 0, 255},   {255, 20, 147, 255}, {209, 95, 208, 255},
    {139, 69, 19, 255},   {130, 30, 170, 255}, {111, 128, 69, 255}, {28, 15, 69, 255},   {0, 100, 0, 255},
    {255, 192, 133, 255}, {255, 192, 0, 255},  {139, 0, 0, 255},    {139, 105, 20, 255}, {100, 149, 237, 237},
    {47, 79, 79, 255},
}};

// Only rows 0..5 have window colours of their own; later rows borrow their hue from kBody.
constexpr std::array<ColorBytes, 6> kGarageWindowFirst{{
    {255, 255, 255, 50},
    {100, 100, 100, 80},
    {0, 0, 0, 150},
    {255, 255, 130, 50},
    {255, 100, 100, 60},
    {90, 75, 255, 60},
}};
constexpr std::array<ColorBytes, 6> kLevelWindowFirst{{
    {255, 255, 255, 20},
    {100, 100, 100, 30},
    {0, 0, 0, 80},
    {255, 255, 130, 30},
    {255, 100, 100, 30},
    {90, 75, 255, 30},
}};

// An outside row becomes 0, not the nearest end: both -1 and 21 give 0.
int clampRow(int row) {
    return row >= 0 && row < kRows ? row : 0;
}
ColorBytes withAlpha(ColorBytes c, uint8_t a) {
    c.a = a;
    return c;
}

}  // namespace

// The paint the car wears: the body table with its first and third rows swapped, so the stock car
// (row 0, what every save that never chose a colour holds) is the saturated red the game's look is
// built round, and white is sold as colour 2 in red's place. Rows 1 and 3..20 are as listed.
ColorBytes bodyColour(int row) {
    row = clampRow(row);
    // 2 - row exchanges 0 and 2 and is applied after the clamp, so an unknown row such as 25
    // becomes 0, then 2, and comes out red like the stock car.
    if (row == 0 || row == 2)
        row = 2 - row;
    return kBody[std::size_t(row)];
}

ColorBytes garageWindowTint(int row) {
    row = clampRow(row);
    if (row < 6)
        return kGarageWindowFirst[std::size_t(row)];
    // This row must be caught before the general case, which would return the body table's {255,
    // 69, 0} hue.
    if (row == 7)
        return {255, 48, 48, 100};
    // The fixed alpha replaces the table's own, including the 237 of row 19.
    return withAlpha(kBody[std::size_t(row)], 100);
}

ColorBytes levelWindowTint(int row) {
    row = clampRow(row);
    if (row < 6)
        return kLevelWindowFirst[std::size_t(row)];
    return withAlpha(kBody[std::size_t(row)], 30);
}

ColorBytes levelNeonTint(int row) {
    row = clampRow(row);
    if (row == 0)
        return {0, 0, 0, 0};
    // Row 1 needs its own case because the body table holds a dark grey there. From row 2 on the
    // table is read without bodyColour's swap, so neon 2 is red while body colour 2 is white.
    if (row == 1)
        return {255, 255, 255, 50};
    return withAlpha(kBody[std::size_t(row)], 50);
}

}  // namespace CarPaint

}  // namespace oto
