/*
 * Overwrites the forward speed limit of the car's VehicleController once, in Awake; without car or
 * controller nothing changes.
 */
#include "game/missions/checkpoint_pace.h"

#include "game/vehicle/vehicle_controller.h"
#include "platform/core/game_object.h"

namespace oto {

void CheckpointPace::Awake() {
    if (GameObject* car = GameObject::Find("Car_0 (1)"))
        if (auto* controller = car->GetComponent<VehicleController>())
            controller->maxSpeedForward = maxSpeedForward;
}

}  // namespace oto
