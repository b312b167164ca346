/*
 * Counts the player's car on entry and has the course move the marker on.
 */
#include "game/missions/checkpoint_point.h"

#include "game/missions/checkpoint.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace oto {

void point::OnEnable() {
    cp = FindObjectOfType<Checkpoint>();
}

void point::Start() {
    point_number = 0;
    cp = FindObjectOfType<Checkpoint>();
    next = true;
}

void point::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || !next)
        return;
    // Must come before NextPoint, which reads the new number as the index to move to.
    point_number += 1;
    if (Checkpoint* course = cp.get())
        course->NextPoint();
    next = false;
}

void point::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player"))
        next = true;
}

}  // namespace oto
