#pragma once

namespace oto {

// Registers the ad manager and the game-over panel's ad hider, and installs the ads stand-in in the
// running engine. Idempotent; registers the UI and SDK types first.
void registerServicesTypes();

}  // namespace oto
