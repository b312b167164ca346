#pragma once
namespace oto {
// Registers VehicleAudio, its settings records and the driver animation it signals. Safe to call
// more than once.
void registerVehicleAudioTypes();
}  // namespace oto
