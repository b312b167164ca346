#pragma once

namespace oto {

// Registers the in-level menu, the loading panel and the music fade-in with their fields and button
// methods. Idempotent; registers the UI, audio, controls and ad-manager types first.
void registerInLevelTypes();

}  // namespace oto
