// Money, ownership, the key families and the single-instance base.
#include <gtest/gtest.h>

#include "game/player_data/mono_singleton.h"
#include "game/player_data/pref_keys.h"
#include "game/player_data/utilities.h"
#include "platform/core/prefs.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// The members are built in the order they stand, so the engine exists before the systems that take
// it. The log is cleared last, which drops whatever start-up wrote.
struct Fresh {
    Engine engine;
    test::InstalledSystems systems{engine};
    Fresh() { Log::clear(); }
};

// With no stored balance the first call counts from 17500: +250 gives 17750, -20000 gives -2250,
// and +2250 brings it to exactly 0.
TEST(Utilities, MoneyStartsFrom17500AndHasNoClamp) {
    Fresh f;
    Utilities::AddMoney(250);
    EXPECT_EQ(Prefs::GetInt("money", 0), 17750);
    Utilities::RemoveMoney(20000);
    EXPECT_EQ(Prefs::GetInt("money", 0), -2250) << "the garage checks the balance, not RemoveMoney";
    Utilities::AddMoney(2250);
    // The fallback is 1 here, so reading 0 proves that a zero is stored under the key and not that
    // the key is missing.
    EXPECT_EQ(Prefs::GetInt("money", 1), 0);
}

TEST(Utilities, LockStateIsAnyNonZeroInteger) {
    Fresh f;
    struct Case {
        const char* key;
        bool hasValue;
        int value;
        bool owned;
    };
    // Each case has a key of its own, so no value carries over. A key never written and a stored 0
    // both mean not owned, while -2 counts as owned.
    for (const Case& c : {Case{"j_3", false, 0, false}, Case{"j_4", true, 0, false},
                          Case{"j_5", true, 1, true}, Case{"j_6", true, -2, true}}) {
        if (c.hasValue)
            Prefs::SetInt(c.key, c.value);
        EXPECT_EQ(Utilities::GetLockState(c.key), c.owned) << c.key;
    }
    Prefs::SetFloat("j_7", 1.0f);
    EXPECT_FALSE(Utilities::GetLockState("j_7")) << "a float under the key reads as the default";
}

TEST(PrefKeys, FamiliesUsePlainDecimalWithASignForMinusOne) {
    EXPECT_EQ(PrefKeys::indexed(PrefKeys::parkingResult, 0), "p_0");
    EXPECT_EQ(PrefKeys::indexed(PrefKeys::parkingResult, 39), "p_39");
    EXPECT_EQ(PrefKeys::indexed(PrefKeys::careerResult, -1), "career_-1");
    EXPECT_EQ(PrefKeys::indexed(PrefKeys::boughtDriver, 10), "a_10");
    // A family key needs a whole number after its prefix, and the sign is allowed: "cp_-1" is
    // reserved, "p_" and "p_x" are not. "money" must match as a whole, so "moneyBag" stays free.
    for (const char* k : {"money", "p_3", "cp_-1", "j_20", "localization", "a_0"})
        EXPECT_TRUE(PrefKeys::isReservedKey(k)) << k;
    for (const char* k : {"gearTutorSeen", "p_", "p_x", "moneyBag", "1234567"})
        EXPECT_FALSE(PrefKeys::isReservedKey(k)) << k;
}

// Two types, because each has its own single instance: one test can take the found path with the
// first and the created path with the second.
class Service : public MonoSingleton<Service> {};
class Other : public MonoSingleton<Other> {};

TEST(MonoSingleton, FindsAnExistingOneOrMakesASurvivor) {
    Fresh f;
    // The single-instance state belongs to the class and not to the engine, so without the reset
    // an earlier test would decide what Instance() returns here.
    Service::resetForTests();
    Other::resetForTests();
    GameObject* placed = GameObject::Create("placed");
    auto* existing = placed->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), existing);
    EXPECT_EQ(Service::Instance(), existing);

    Other* made = Other::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "Other");
    EXPECT_EQ(made->gameObject()->scene()->name, "DontDestroyOnLoad");
    EXPECT_TRUE(Other::IsLive());
}

TEST(MonoSingleton, OnceDestroyedItStaysGoneForTheRun) {
    Fresh f;
    Service::resetForTests();
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    Destroy(s->gameObject());
    // The destruction is carried out by the frame, so the checks have to come after it.
    f.engine.frame();
    EXPECT_FALSE(Service::IsLive());
    EXPECT_EQ(Service::Instance(), nullptr) << "no fresh instance after the first is gone";
    EXPECT_EQ(FindObjectOfType<Service>(true), nullptr);
}

}  // namespace
}  // namespace oto
