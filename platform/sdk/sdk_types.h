#pragma once
namespace oto {
// Registers the SDK stand-ins (the driver animation). Safe to call more than once.
void registerSdkTypes();
}  // namespace oto
