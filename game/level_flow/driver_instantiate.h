#pragma once
// Seats the driver figure the player chose in the garage ("driver" key) in the car.
#include <memory>

#include "game/level_flow/drivers.h"
#include "platform/core/component.h"

namespace oto {

class DriverInstantiate : public Component {
  public:
    std::shared_ptr<Drivers> drivers;
    int driverIndex = 0;  // the figure created

    // Where the figure sits in the car model, metres in the car's frame.
    static constexpr Vector3 seat{-0.175f, 0.375f, -1.08f};

    void Awake() override;
};

}  // namespace oto
