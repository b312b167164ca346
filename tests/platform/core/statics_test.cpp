// The registry's one reset point: every registered static goes back to the value it had when it
// was registered, whatever a test (or a scene) did to it since.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

struct Kinds {
    static inline int score = 0;              // game state: dumped and reset
    static inline Ref<Component> instance;    // a handle: reset, not dumped
    static inline std::function<int()> hook;  // a hook: reset, compared by being set or not
    static inline int live = 0;               // a count of live objects: never written
};

TEST(Statics, TheRegistryListsWhatIsAwayFromItsStartAndResetsAllButLiveCounts) {
    Engine engine;
    Registry& r = Registry::get();
    r.addStatic("StaticsKinds.score", &Kinds::score);
    r.addHiddenStatic("StaticsKinds.instance", &Kinds::instance);
    r.addHiddenStatic("StaticsKinds.hook", &Kinds::hook);
    r.addLiveCount("StaticsKinds.live", &Kinds::live);
    auto away = [&] {
        std::vector<std::string> mine;
        for (const std::string& n : r.staticsAwayFromInitial())
            if (n.rfind("StaticsKinds.", 0) == 0)
                mine.push_back(n);
        return mine;
    };
    EXPECT_TRUE(away().empty());

    GameObject* go = GameObject::Create("Holder");
    Kinds::score = 5;
    Kinds::instance = go->transform();
    Kinds::hook = [] { return 1; };
    Kinds::live = 2;
    EXPECT_EQ(away(), (std::vector<std::string>{"StaticsKinds.hook", "StaticsKinds.instance",
                                                "StaticsKinds.live", "StaticsKinds.score"}));
    NoRefs ctx;
    const Json dump = r.dumpStatics(ctx);
    EXPECT_EQ(dump["StaticsKinds.score"], 5);
    EXPECT_FALSE(dump.contains("StaticsKinds.instance")) << "handles stay out of the dump";
    EXPECT_FALSE(dump.contains("StaticsKinds.hook"));
    EXPECT_FALSE(dump.contains("StaticsKinds.live"));

    r.resetStatics();
    EXPECT_EQ(Kinds::score, 0);
    EXPECT_EQ(Kinds::instance.get(), nullptr);
    EXPECT_FALSE(Kinds::hook);
    EXPECT_EQ(Kinds::live, 2) << "a live count is the objects' own, never written by the reset";
    EXPECT_EQ(away(), (std::vector<std::string>{"StaticsKinds.live"}));
    Kinds::live = 0;  // the objects went
    EXPECT_TRUE(away().empty());

    // A handle to an object that has been destroyed reads as none: back at its start.
    Kinds::instance = go->transform();
    DestroyImmediate(go);
    EXPECT_TRUE(away().empty());
}

}  // namespace
}  // namespace oto
