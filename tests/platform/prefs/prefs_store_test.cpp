// The rules every store keeps, run against the memory store and the SQLite store alike. For the SQLite
// store each check is made twice: on the live store and again after closing and reopening the file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "prefs_test_support.h"

namespace oto {
namespace {

using test::TempDir;

// The parameter of the suite: each test below runs once per value.
enum class Backend { Memory, Sqlite };

// Opens a store before each test and closes it after. Tests write through m_store and put their
// expectations in a callable given to checkLiveAndReopened, so the same expectations hold for
// cached and for persisted values. An error logged at any point fails the test in TearDown.
class PrefsStoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        // Cleared before the store opens, so that TearDown counts errors from opening but none
        // left by an earlier test.
        Log::clear();
        m_store = open();
    }
    // For SQLite each call opens the same folder, which is how a reopened store finds the earlier
    // values. For memory each call gives a new, empty store.
    std::unique_ptr<PrefsStore> open() {
        return GetParam() == Backend::Memory ? makeMemoryPrefsStore() : openSqlitePrefsStore(m_dir.path());
    }
    // Runs `check` on the live store and, for the file, once more on a freshly opened one.
    template <typename F>
    void checkLiveAndReopened(F check) {
        {
            SCOPED_TRACE("live store");
            check(*m_store);
        }
        // The memory store is left out: a second one would start empty.
        if (GetParam() == Backend::Sqlite) {
            // The old store has to be closed first. With m_store = open() alone, the new one would
            // be opened while the old one still held the file. Afterwards m_store is the reopened
            // store, and the test may go on writing to it.
            m_store.reset();
            m_store = open();
            SCOPED_TRACE("reopened store");
            check(*m_store);
        }
    }
    void TearDown() override {
        // Closed before the log is read, so that an error logged while closing counts too.
        m_store.reset();
        EXPECT_EQ(test::errorLines(), std::vector<std::string>{})
            << "no step of these tests should log an error";
    }

    // Declared before m_store and so destroyed after it: the folder outlives the store that has
    // files in it.
    TempDir m_dir;
    std::unique_ptr<PrefsStore> m_store;
};

INSTANTIATE_TEST_SUITE_P(Backends, PrefsStoreTest, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) {
                             // Ends the test names in Memory or Sqlite instead of an index.
                             return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

// What each getter returns for a key holding each type (or nothing): only the matching getter sees
// the value, every other one gets the caller's default.
struct TypeCase {
    // Both the key and the label in failure messages, so it must be unique among the cases.
    const char* name;
    // Empty means that nothing is written and the key stays absent.
    std::optional<PrefValue> stored;
    int32_t expectInt;
    float expectFloat;
    std::string expectString;
    bool expectHas;
};

// The three defaults differ from every value stored in the cases, so a default returned by mistake
// cannot pass for a stored value, nor the other way round.
constexpr int32_t kIntDefault = -77;
constexpr float kFloatDefault = -7.25f;
const std::string kStringDefault = "the default";

TEST_P(PrefsStoreTest, ReadsGiveTheValueOnlyForTheStoredTypeAndTheDefaultOtherwise) {
    const std::vector<TypeCase> cases = {
        {"absent", std::nullopt, kIntDefault, kFloatDefault, kStringDefault, false},
        {"int", PrefValue{int32_t(42)}, 42, kFloatDefault, kStringDefault, true},
        {"int zero", PrefValue{int32_t(0)}, 0, kFloatDefault, kStringDefault, true},
        {"float", PrefValue{2.5f}, kIntDefault, 2.5f, kStringDefault, true},
        {"float holding a whole number", PrefValue{3.0f}, kIntDefault, 3.0f, kStringDefault, true},
        {"string", PrefValue{std::string("hello")}, kIntDefault, kFloatDefault, "hello", true},
        {"string of digits", PrefValue{std::string("12")}, kIntDefault, kFloatDefault, "12", true},
        {"empty string", PrefValue{std::string()}, kIntDefault, kFloatDefault, "", true},
    };
    for (const TypeCase& c : cases) {
        if (!c.stored)
            continue;
        // Calls the setter that matches the type held. The branches need if constexpr because the
        // lambda is compiled for each type, and a string, for one, cannot be passed to SetInt.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>)
                    m_store->SetInt(c.name, v);
                if constexpr (std::is_same_v<T, float>)
                    m_store->SetFloat(c.name, v);
                if constexpr (std::is_same_v<T, std::string>)
                    m_store->SetString(c.name, v);
            },
            *c.stored);
    }
    checkLiveAndReopened([&](PrefsStore& s) {
        for (const TypeCase& c : cases) {
            SCOPED_TRACE(c.name);
            // All three getters are asked for every key. For "string of digits" GetInt must give
            // -77, not 12: values are never converted between types, not even a float 3.0 to an
            // int 3.
            EXPECT_EQ(s.GetInt(c.name, kIntDefault), c.expectInt);
            EXPECT_EQ(s.GetFloat(c.name, kFloatDefault), c.expectFloat);
            EXPECT_EQ(s.GetString(c.name, kStringDefault), c.expectString);
            EXPECT_EQ(s.HasKey(c.name), c.expectHas);
        }
    });
}

TEST_P(PrefsStoreTest, EachReadSiteGetsItsOwnDefault) {
    EXPECT_EQ(m_store->GetInt("coins", 0), 0);
    // The same absent key with another default: the 0 returned by the read before must not have
    // been remembered.
    EXPECT_EQ(m_store->GetInt("coins", 500), 500);
    EXPECT_EQ(m_store->GetFloat("sound", 0.5f), 0.5f);
    EXPECT_EQ(m_store->GetFloat("sound", 1.0f), 1.0f);
    EXPECT_EQ(m_store->GetString("plate", "34 OTO 34"), "34 OTO 34");
    EXPECT_FALSE(m_store->HasKey("coins")) << "reading with a default must not create the key";
}

// A batch (a garage purchase) writes every value, of any type; a key twice in it keeps the later.
TEST_P(PrefsStoreTest, ABatchWritesAllItsValuesAndTheLaterOfTwoWins) {
    m_store->SetInt("money", 20000);
    // Six entries for five keys. "money" is already stored, so the batch also has to replace an
    // existing value, 20000 by 8000.
    m_store->SetMany({{"money", int32_t(8000)},
                      {"j_5", int32_t(1)},
                      {"jant", int32_t(4)},
                      {"sus_on", 0.2f},
                      {"plaka", std::string("34 ABC")},
                      {"jant", int32_t(5)}});
    // An empty batch is allowed: it must log no error and leave the values above as they are.
    m_store->SetMany({});
    checkLiveAndReopened([](PrefsStore& s) {
        EXPECT_EQ(s.GetInt("money", 0), 8000);
        EXPECT_EQ(s.GetInt("j_5", 0), 1);
        EXPECT_EQ(s.GetInt("jant", 0), 5);
        EXPECT_FLOAT_EQ(s.GetFloat("sus_on", 0), 0.2f);
        EXPECT_EQ(s.GetString("plaka", ""), "34 ABC");
    });
}

TEST_P(PrefsStoreTest, WritingAnotherTypeReplacesValueAndType) {
    // "k", "s" and "f" change type and "same" keeps its type. A key holds one value whatever its
    // type, so the second write has to remove the first.
    m_store->SetInt("k", 5);
    m_store->SetFloat("k", 1.5f);
    m_store->SetString("s", "text");
    m_store->SetInt("s", 9);
    m_store->SetFloat("f", 4.0f);
    m_store->SetString("f", "four");
    m_store->SetInt("same", 1);
    m_store->SetInt("same", 2);
    checkLiveAndReopened([](PrefsStore& s) {
        // The default, neither the old 5 nor 1.5 cut down to 1.
        EXPECT_EQ(s.GetInt("k", -1), -1);
        EXPECT_EQ(s.GetFloat("k", -1), 1.5f);
        EXPECT_EQ(s.GetString("s", "d"), "d");
        EXPECT_EQ(s.GetInt("s", -1), 9);
        EXPECT_EQ(s.GetFloat("f", -1), -1);
        EXPECT_EQ(s.GetString("f", "d"), "four");
        EXPECT_EQ(s.GetInt("same", -1), 2);
    });
}

TEST_P(PrefsStoreTest, HasKeyAndDeleteKey) {
    m_store->SetInt("a", 1);
    m_store->SetString("b", "x");
    m_store->SetFloat("c", 0.0f);
    m_store->DeleteKey("b");
    // Deleting an absent key is no error, and it must not create the key.
    m_store->DeleteKey("never written");
    checkLiveAndReopened([](PrefsStore& s) {
        EXPECT_TRUE(s.HasKey("a"));
        EXPECT_FALSE(s.HasKey("b"));
        EXPECT_EQ(s.GetString("b", "gone"), "gone");
        EXPECT_TRUE(s.HasKey("c")) << "a zero value is still a stored key";
        EXPECT_FALSE(s.HasKey("never written"));
    });
    // With SQLite this goes to the reopened store, so a key deleted before the restart is written
    // again after it.
    m_store->SetString("b", "back");
    checkLiveAndReopened([](PrefsStore& s) { EXPECT_EQ(s.GetString("b", ""), "back"); });
}

TEST_P(PrefsStoreTest, KeysAreCaseSensitive) {
    m_store->SetInt("Coins", 1);
    m_store->SetInt("coins", 2);
    m_store->SetInt("COINS", 3);
    checkLiveAndReopened([](PrefsStore& s) {
        EXPECT_EQ(s.GetInt("Coins", 0), 1);
        EXPECT_EQ(s.GetInt("coins", 0), 2);
        EXPECT_EQ(s.GetInt("COINS", 0), 3);
        // A spelling that was never written, so a look-up that ignores case would find one of the
        // other three.
        EXPECT_FALSE(s.HasKey("cOins"));
    });
}

TEST_P(PrefsStoreTest, IntsKeepTheirFullRange) {
    const std::vector<int32_t> values = {
        0, 1, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 123456789};
    for (size_t i = 0; i < values.size(); ++i)
        m_store->SetInt("i" + std::to_string(i), values[i]);
    checkLiveAndReopened([&](PrefsStore& s) {
        // The default 7 is not among the values, so a lost key cannot go unnoticed.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(s.GetInt("i" + std::to_string(i), 7), values[i]);
    });
}

// Goes through bit patterns because comparing floats would not do: a NaN is unequal to itself and
// -0 equals +0. NaNs are the hard case for the file, as SQLite turns a NaN bound as a REAL into
// NULL.
TEST_P(PrefsStoreTest, FloatsComeBackBitForBit) {
    const std::vector<uint32_t> bits = {
        0x00000000u,  // +0
        0x80000000u,  // -0
        0x3fc00000u,  // 1.5
        0x3dcccccdu,  // 0.1f, not exact in decimal
        0x00000001u,  // smallest subnormal
        0x807fffffu,  // largest negative subnormal
        0x00800000u,  // FLT_MIN
        0x7f7fffffu,  // FLT_MAX
        0xff7fffffu,  // -FLT_MAX
        0x7f800000u,  // +inf
        0xff800000u,  // -inf
        0x7fc00000u,  // quiet NaN
        0xffc12345u,  // negative NaN with a payload
        0x7f800001u,  // signalling NaN
        0x4b800001u,  // 16777218: a whole number a double would print without trouble, a float barely
    };
    for (size_t i = 0; i < bits.size(); ++i)
        m_store->SetFloat("f" + std::to_string(i), std::bit_cast<float>(bits[i]));
    checkLiveAndReopened([&](PrefsStore& s) {
        for (size_t i = 0; i < bits.size(); ++i) {
            const float got = s.GetFloat("f" + std::to_string(i), 99.0f);
            EXPECT_EQ(std::bit_cast<uint32_t>(got), bits[i]) << "entry " << i;
        }
    });
}

TEST_P(PrefsStoreTest, UnusualKeysAndValuesRoundTrip) {
    // Key and value pairs. Quotes, parameter marks and wildcards would show SQL built by pasting
    // text or a look-up through LIKE. The two spellings of é must stay separate keys, and bytes
    // that are not UTF-8 must come back unchanged. The last pair is a key of 10,000 bytes with a
    // value of 1 MiB.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "value under the empty key"},
        {" ", "a space"},
        {"key with spaces", ""},
        {"'", "single quote"},
        {"\"quoted\"", "\"double\" quotes"},
        {"'); DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
        {"?1", "?2"},
        {"%_*", "like wildcards"},
        {"tab\tnew\nline\r", "control\x01\x1f"},
        {"ключ", "значение"},
        {"鍵", "値"},
        {"🚗💨", "🏁"},
        {"e\xcc\x81", "e with a combining accent: not the same key as é"},
        {"\xc3\xa9", "é precomposed"},
        {"\xff\xfe not utf-8", "\xc3\x28 also not utf-8"},
        {std::string(10000, 'k'), std::string(1 << 20, 'v')},
    };
    for (const auto& [k, v] : entries)
        m_store->SetString(k, v);
    checkLiveAndReopened([&](PrefsStore& s) {
        for (const auto& [k, v] : entries) {
            // Cut short to keep the 10,000-byte key out of failure messages.
            SCOPED_TRACE(k.substr(0, 40));
            EXPECT_TRUE(s.HasKey(k));
            EXPECT_EQ(s.GetString(k, "missing"), v);
        }
        // "e" is the first byte of the key written with a combining accent.
        EXPECT_FALSE(s.HasKey("e")) << "a key must not match a prefix of another";
    });
}

TEST_P(PrefsStoreTest, ForEachWalksKeysInAscendingByteOrder) {
    // Written out of order; "é" (0xc3…) and 0xff sort after ASCII whatever the signedness of char.
    m_store->SetInt("b", 2);
    m_store->SetString("\xff", "high byte");
    m_store->SetFloat("a", 1.0f);
    m_store->SetInt("Z", 26);
    m_store->SetInt("", 0);
    m_store->SetString("\xc3\xa9", "e acute");
    m_store->SetInt("ab", 3);
    m_store->SetInt("A", 1);
    m_store->SetInt("a\x01", 4);
    // Bytes decide, not letters: "Z" (0x5a) comes before "a" (0x61), and "a\x01" before "ab"
    // because 0x01 is less than 'b'. The empty key comes first.
    const std::vector<std::string> expectedOrder = {"",   "A", "Z",        "a",   "a\x01",
                                                    "ab", "b", "\xc3\xa9", "\xff"};
    checkLiveAndReopened([&](PrefsStore& s) {
        std::vector<std::string> order;
        std::vector<PrefValue> values;
        s.forEach([&](const std::string& k, const PrefValue& v) {
            order.push_back(k);
            values.push_back(v);
        });
        EXPECT_EQ(order, expectedOrder);
        // An assertion, since the lines below index into values, up to entry 7, and a shorter walk
        // would read past its end.
        ASSERT_EQ(values.size(), expectedOrder.size());
        EXPECT_EQ(values[3], PrefValue{1.0f}) << "\"a\" is a float";
        EXPECT_EQ(values[7], PrefValue{std::string("e acute")});
        // Entry 2 is "Z". The three entries picked have three different types, which shows that
        // values stay paired with their keys.
        EXPECT_EQ(values[2], PrefValue{int32_t(26)});
    });
}

// Runs on the live store only: what matters here is the walk, not what reaches the file.
TEST_P(PrefsStoreTest, ForEachCallbackMayWriteToTheStore) {
    for (int i = 0; i < 50; ++i)
        m_store->SetInt("k" + std::to_string(i), i);
    int seen = 0;
    m_store->forEach([&](const std::string& k, const PrefValue&) {
        ++seen;
        m_store->DeleteKey(k);
        // The new keys sort after the old ones, as 'n' follows 'k'. A walk over the live keys
        // would reach "newk7", add "newnewk7" and never end. Deleting the key being visited would
        // likewise upset a walk that holds a position in the container.
        m_store->SetInt("new" + k, 1);
    });
    EXPECT_EQ(seen, 50) << "the walk covers the keys present when it started";
    EXPECT_FALSE(m_store->HasKey("k7"));
    EXPECT_EQ(m_store->GetInt("newk7", 0), 1);
}

}  // namespace
}  // namespace oto
