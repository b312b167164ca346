#pragma once
namespace oto {
// Registers the traffic components and records with the registry. Safe to call more than once.
void registerTrafficTypes();
}  // namespace oto
