// The engine systems are installed in one place, in the frame order engine_systems.h documents,
// and registering every type of the game installs none.
#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "app/runner.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/ads_system.h"
#include "platform/sdk/analytics.h"
#include "platform/systems/engine_systems.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"

namespace oto {
namespace {

// Compares what an engine has installed by concrete type and by address. One test registers types
// on a bare engine, one installs the systems and checks their order and getters, and a debug-only
// one asks a bare engine for systems it lacks.
std::vector<std::type_index> installedTypes(const Engine& engine) {
    std::vector<std::type_index> out;
    // The element is dereferenced because typeid of the pointer would be the same for every entry.
    for (const auto& s : engine.systems())
        out.emplace_back(typeid(*s));
    return out;
}

TEST(EngineSystems, RegisteringEveryTypeInstallsNoSystem) {
    Engine engine;
    registerAllTypes();
    registerAllTypes();  // a second time, as tests and main both may
    EXPECT_TRUE(engine.systems().empty());
}

TEST(EngineSystems, AreInstalledInTheDocumentedFrameOrder) {
    Engine engine;
    installEngineSystems(engine);
    // Registering after the install lets the comparison below also catch a system that
    // registration adds.
    registerAllTypes();
    const std::vector<std::type_index> documented = {
        typeid(TweenSystem), typeid(ads::AdsSystem), typeid(InputSystem),
        typeid(EventSystem), typeid(PhysicsWorld),   typeid(GuiSystem),
        typeid(AudioSystem), typeid(DeviceSystem),   typeid(firebase::AnalyticsSystem),
    };
    // Vector equality covers length and order, so a swapped pair or an extra system fails.
    EXPECT_EQ(installedTypes(engine), documented);
    // The getters hand out the installed systems and add nothing.
    EXPECT_EQ(&tweenSystem(), engine.system<TweenSystem>());
    EXPECT_EQ(&inputSystem(), engine.system<InputSystem>());
    EXPECT_EQ(&eventSystem(), engine.system<EventSystem>());
    EXPECT_EQ(&PhysicsWorld::current(), engine.system<PhysicsWorld>());
    EXPECT_EQ(&guiSystem(), engine.system<GuiSystem>());
    EXPECT_EQ(&audioSystem(), engine.system<AudioSystem>());
    EXPECT_EQ(&deviceSystem(), engine.system<DeviceSystem>());
    EXPECT_EQ(&ads::adsSystem(), engine.system<ads::AdsSystem>());
    EXPECT_EQ(&firebase::analyticsSystem(), engine.system<firebase::AnalyticsSystem>());
    // Counted again after the getters ran: still nine, so none of them installed a second
    // instance.
    EXPECT_EQ(engine.systems().size(), documented.size());
}

#ifndef NDEBUG
// Built only without NDEBUG. The DeathTest suffix makes gtest run this suite ahead of the ordinary
// ones.
TEST(EngineSystemsDeathTest, AskingForASystemThatWasNeverInstalledIsAProgrammerError) {
    // This style starts the test binary afresh for each child instead of continuing from a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*ask)();
    };
    // Each name is the class name without its namespace, since it becomes part of the expected
    // message: "no AdsSystem in this engine".
    const Case cases[] = {
        {"TweenSystem", [] { tweenSystem(); }},
        {"InputSystem", [] { inputSystem(); }},
        {"EventSystem", [] { eventSystem(); }},
        {"PhysicsWorld", [] { PhysicsWorld::current(); }},
        {"AudioSystem", [] { audioSystem(); }},
        {"AdsSystem", [] { ads::adsSystem(); }},
        {"AnalyticsSystem", [] { firebase::analyticsSystem(); }},
    };
    // The statement runs in a child process, so the engine is built there and the parent survives
    // to try the next row.
    for (const Case& c : cases)
        EXPECT_DEATH(
            {
                Engine engine;
                c.ask();
            },
            std::string("no ") + c.name + " in this engine")
            << c.name;
}
#endif

}  // namespace
}  // namespace oto
