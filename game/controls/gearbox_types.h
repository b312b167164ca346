#pragma once
namespace oto {
// Registers GearBox (with its static gear) and GearTutor. Safe to call more than once.
void registerGearboxTypes();
}  // namespace oto
