#pragma once

namespace oto {

// Registers the main menu's controller with its fields and button handlers, and installs the tween
// and device systems its slides and links use into the running engine. Idempotent; registers the UI
// types first.
void registerMenuTypes();

}  // namespace oto
