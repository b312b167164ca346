#pragma once
// Where the car's axles are, measured from its wheel colliders, in the car's local space (metres).

namespace oto {

struct VehicleFrame {
    float frontPosition = 0;  // mean forward coordinate of the front wheels
    float rearPosition = 0;   // mean forward coordinate of the rear wheels (= front without rear wheels)
    float baseHeight = 0;     // mean height of all wheel centres
    float frontWidth = 0;     // mean |sideways coordinate| of the front wheels
    float rearWidth = 0;      // same for the rear wheels
    float middlePoint = 0;    // mean forward coordinate of all wheels: the divide between the axles
};

}  // namespace oto
