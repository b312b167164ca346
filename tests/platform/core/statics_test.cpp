// The registry's one reset point: every registered static goes back to the value it had when it
// was registered, whatever a test (or a scene) did to it since.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto {
namespace {

struct Counters {
    static inline int laps = 3;
    static inline float best = 61.5f;
    static inline bool night = false;
    static inline std::string driver = "Ayşe";
    static inline Ref<Component> current;
};

struct NoRefs : SaveContext {
    Json refTo(const Object*) override { return nullptr; }
};

TEST(Statics, ResetPutsBackTheValueEachHadWhenRegistered) {
    Engine engine;
    Registry& r = Registry::get();
    r.addStatic("StaticsTest.laps", &Counters::laps);
    r.addStatic("StaticsTest.best", &Counters::best);
    r.addStatic("StaticsTest.night", &Counters::night);
    r.addStatic("StaticsTest.driver", &Counters::driver);
    r.addStatic("StaticsTest.current", &Counters::current);

    GameObject* go = GameObject::Create("Holder");
    Counters::laps = 7;
    Counters::best = 12.0f;
    Counters::night = true;
    Counters::driver = "Mehmet";
    Counters::current = go->transform();
    // Registering again later (every register function may run twice) keeps the first value.
    r.addStatic("StaticsTest.laps", &Counters::laps);

    r.resetStatics();
    EXPECT_EQ(Counters::laps, 3);
    EXPECT_EQ(Counters::best, 61.5f);
    EXPECT_FALSE(Counters::night);
    EXPECT_EQ(Counters::driver, "Ayşe");
    EXPECT_EQ(Counters::current.get(), nullptr);

    Counters::laps = 9;  // the dump still shows the live value
    NoRefs ctx;
    EXPECT_EQ(r.dumpStatics(ctx)["StaticsTest.laps"], 9);
    r.resetStatics();
    EXPECT_EQ(Counters::laps, 3);
}

}  // namespace
}  // namespace oto
