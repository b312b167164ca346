#pragma once

namespace oto {

// Registers the driving controls (input bridge, in-car panel, steering schemes) and their statics.
// Idempotent; registers the UI and vehicle types first.
void registerControlsTypes();

}  // namespace oto
