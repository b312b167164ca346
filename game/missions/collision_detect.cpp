/*
 * Latches a shared crash flag when the car hits something tagged as an obstacle or traffic; Start
 * lowers it.
 */
#include "game/missions/collision_detect.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace oto {

namespace {
bool crashTag(const GameObject* object) {
    return object && (object->CompareTag("engel") || object->CompareTag("TrafficCar"));
}
}  // namespace

void CollisionDetect::Start() {
    gameOver = false;
}

bool CollisionDetect::isCrash(const Collision& collision) {
    // The collider's own tag is tried first, then the body's object; a null one counts as
    // untagged.
    if (collision.collider && crashTag(collision.collider->gameObject()))
        return true;
    return crashTag(collision.gameObject);
}

void CollisionDetect::OnCollisionEnter(const Collision& collision) {
    if (isCrash(collision))
        gameOver = true;
}

}  // namespace oto
