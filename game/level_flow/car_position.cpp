/*
 * Awake finds the car by its object name; Start launches a coroutine that waits for the frame's
 * end, then sets position and heading if the car still exists.
 */
#include "game/level_flow/car_position.h"

#include "platform/core/engine.h"

namespace oto {

void CarPosition::Awake() {
    car = GameObject::Find("Car_0 (1)");
}

void CarPosition::Start() {
    StartCoroutine(PlaceAtEndOfFrame());
}

Coroutine CarPosition::PlaceAtEndOfFrame() {
    co_await EndOfFrame{};
    if (GameObject* c = car.get())
        c->transform()->setPositionAndRotation(carPos, Quat::Euler(0, float(rot), 0));
}

}  // namespace oto
