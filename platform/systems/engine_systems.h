#pragma once
// Every engine system, installed explicitly and in one place, in the order the frame runs them.
// The platform's getters (inputSystem(), tweenSystem(), PhysicsWorld::current(), …) only find what
// was installed here; registering types never installs a system.
//
// Within each phase of a frame (engine.h) systems run in this order:
//   TweenSystem   beginFrame: tweens move their targets at the start of the frame
//   AdsSystem     beginFrame: the ads stand-in's timers and callbacks
//   InputSystem   processInput: the frame's raw touches, mouse, keys and tilt
//   EventSystem   processInput: the UI's pointer events, from what the input gathered
//   PhysicsWorld  beginFrame (poses back from the last frame's interpolation), fixedStep (the
//                 physics step and its callbacks), processInput (interpolated poses, after the UI
//                 has handled its events), scene load/unload
//   GuiSystem     render: clears the immediate-mode GUI before the frame's OnGUI
//   AudioSystem   render: voices follow their sources and the listener
//   DeviceSystem  endFrame: reaps finished child processes (opened links)
//   AnalyticsSystem  no phase: the analytics stand-in's events file and check workers (joined when
//                 the engine ends)
//   Renderer      endFrame: draws and presents the frame (only with a window)
#include <string>
#include <vector>

namespace oto {

class Engine;
class Window;

struct EngineSystemsOptions {
    Window* window = nullptr;  // with a window the renderer is installed too, last
};

void installEngineSystems(Engine& engine, const EngineSystemsOptions& options = {});

}  // namespace oto
