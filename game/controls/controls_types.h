#pragma once

namespace oto {

// Registers the driving controls (input bridge, in-car panel, steering schemes, gearbox, camera rig,
// drag area, desktop keys) and their statics. Idempotent; registers the UI, audio, render, vehicle
// and gearbox types first, and installs the tween system into the running engine on every call.
void registerControlsTypes();

}  // namespace oto
