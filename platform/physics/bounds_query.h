#pragma once
// A cheap first look before a fan of casts: whether any collider a cast with this mask could hit
// has its bounds (the axis-aligned box the broadphase keeps for it) in a box of the world. A cast
// whose whole path lies in the box can only hit what this finds, so when it finds nothing every
// such cast would miss.
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace oto {

bool AnyBoundsInBox(const Vector3& min, const Vector3& max, int layerMask,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

}  // namespace oto
