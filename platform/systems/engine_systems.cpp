/*
 * Creates the platform's systems in one fixed sequence and passes ownership of those made here to
 * the engine; reordering the calls changes the order in which systems are added.
 */
#include "platform/systems/engine_systems.h"

#include <cassert>
#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/sdk/ads_system.h"
#include "platform/sdk/analytics.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"

namespace oto {

void installUiAutomation(Engine& engine);  // platform/ui: the runner's click, slider and text events

void installEngineSystems(Engine& engine, const EngineSystemsOptions& options) {
    // The engine must come without systems. With NDEBUG defined this check is compiled out, so
    // callers have to keep the rule themselves.
    assert(engine.systems().empty() && "the engine systems are installed once, before anything else");
    engine.addSystem(std::make_unique<TweenSystem>());
    engine.addSystem(std::make_unique<ads::AdsSystem>());
    engine.addSystem(std::make_unique<InputSystem>());
    engine.addSystem(std::make_unique<EventSystem>());
    installUiAutomation(engine);
    PhysicsWorld::install(engine);
    engine.addSystem(std::make_unique<GuiSystem>());
    engine.addSystem(std::make_unique<AudioSystem>());
    engine.addSystem(std::make_unique<DeviceSystem>());
    engine.addSystem(std::make_unique<firebase::AnalyticsSystem>());
    // A null window is the default and means no Renderer; the pointer is dereferenced only behind
    // this test.
    if (options.window)
        engine.addSystem(std::make_unique<Renderer>(*options.window));
}

}  // namespace oto
