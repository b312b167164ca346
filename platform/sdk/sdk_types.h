#pragma once
namespace oto {
// Registers the SDK stand-ins (the driver animation) and installs the ads stand-in's system in the
// running engine. Safe to call more than once.
void registerSdkTypes();
}  // namespace oto
