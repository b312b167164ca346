// Money with thousands grouped, as the garage's label shows it.
#include <gtest/gtest.h>

#include <climits>

#include "game/menu/money_format.h"

namespace oto {
namespace {

TEST(MoneyFormat, GroupsThousandsWithCommas) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {17500, "17,500"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-250, "-250"},
        {-1250, "-1,250"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(groupThousands(value), text) << value;
}

}  // namespace
}  // namespace oto
