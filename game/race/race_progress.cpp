/*
 * Keeps one car's place on the racing line up to date. Each physics step projects the car onto the
 * loop near the last nearest point and adds the signed step to `distance`, which runs on past a
 * lap while `along` wraps. Starting, relocating and putting the car back search the whole loop
 * instead. The next step is measured from `along`, so code that moves the car elsewhere must go
 * through Relocate() or PutOnLine().
 */
#include "game/race/race_progress.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace oto {

void RaceProgress::Start() {
    if (!line)
        line = FindObjectOfType<RaceLine>();
    Relocate();
    // Replaces the distance Relocate() has just worked out, so that a car standing behind the line
    // begins below zero.
    if (const RaceLine* l = line.get())
        distance = RaceLine::StartDistance(along, l->length);
}

void RaceProgress::FixedUpdate() {
    Track();
}

void RaceProgress::Track() {
    const RaceLine* l = line.get();
    if (!l || !l->valid())
        return;
    float a = 0, lat = 0;
    const int found = l->Project(transform()->position(), nearest, searchBack, searchAhead, a, lat);
    float step = RaceLine::Step(along, a, l->length);
    lateral = lat;
    if (const Rigidbody* rb = GetComponent<Rigidbody>()) {
        // At 30 m/s with a 0.02 s step and the default slack this allows 30 * 0.02 * 1.3 + 0.3 =
        // 1.08 m. Only forward steps are held to it; a car without a Rigidbody has no limit.
        const float most = glm::length(rb->velocity()) * Time::fixedDeltaTime() * 1.3f + slack;
        if (step > most) {
            // Farther round than the car has moved: a cut across the infield (or a jump). The
            // car's place moves on by what it covered only, and stays where the search was.
            distance += most;
            along = l->Wrap(along + most);
            return;
        }
    }
    nearest = found;
    distance += step;
    along = a;
    if (std::abs(lat) <= l->halfWidth + 2.0f)
        safeAlong = a;
}

void RaceProgress::Relocate() {
    const RaceLine* l = line.get();
    if (!l || !l->valid())
        return;
    float a = 0, lat = 0;
    nearest = l->Project(transform()->position(), -1, 0, 0, a, lat);
    distance = RaceLine::Advance(distance, a, l->length);
    along = safeAlong = a;
    lateral = lat;
}

void RaceProgress::PutOnLine(float back, float lateralOffset) {
    const RaceLine* l = line.get();
    if (!l || !l->valid())
        return;
    // With `safeAlong` 3 and `back` 5 this is -2, which PointAt and DirectionAt wrap to 2 m before
    // the line.
    const float d = safeAlong - back;
    const Vector3 dir = l->DirectionAt(d);
    const Vector3 right(dir.z, 0, -dir.x);
    Vector3 p = l->PointAt(d) + right * lateralOffset;
    p.y = transform()->position().y + 0.3f;
    const float heading = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
    const Quaternion rot = Quat::Euler(0, heading, 0);
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        rb->setVelocity(Vec3::zero());
        rb->setAngularVelocity(Vec3::zero());
        rb->setPosition(p);
        rb->setRotation(rot);
        rb->WakeUp();
    } else {
        transform()->setPositionAndRotation(p, rot);
    }
    float a = 0, lat = 0;
    nearest = l->Project(p, -1, 0, 0, a, lat);
    // `along` must still hold the old place here: with the car at 100, last on the track at 95 and
    // `back` 5, it lands near 90 and loses about 10 m.
    distance += RaceLine::Step(along, a, l->length);
    along = safeAlong = a;
    lateral = lat;
}

int RaceProgress::LapsDone() const {
    return RaceLine::LapsDone(distance, LapLength());
}

float RaceProgress::LapLength() const {
    const RaceLine* l = line.get();
    return l ? l->length : 0.0f;
}

void registerRaceProgressType() {
    Registry& r = Registry::get();
    if (r.has("RaceProgress"))
        return;
    r.component<RaceProgress>("RaceProgress")
        .field("line", &RaceProgress::line)
        .field("searchBack", &RaceProgress::searchBack)
        .field("searchAhead", &RaceProgress::searchAhead)
        .field("distance", &RaceProgress::distance)
        .field("along", &RaceProgress::along)
        .field("lateral", &RaceProgress::lateral)
        .field("nearest", &RaceProgress::nearest)
        .field("finished", &RaceProgress::finished)
        .field("finishTime", &RaceProgress::finishTime)
        .field("place", &RaceProgress::place)
        .field("safeAlong", &RaceProgress::safeAlong)
        .field("slack", &RaceProgress::slack)
        .field("nameKey", &RaceProgress::nameKey)
        .field("colour", &RaceProgress::colour);
}

}  // namespace oto
