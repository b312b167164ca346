/*
 * Drives an opponent's car along the racing line by writing the pedals and steering of its
 * VehicleController. Start finds the references and works out the speeds; FixedUpdate then either
 * parks the car or hands over to drive. There the speed table gives a target speed, traffic may
 * lower it and shift the lane, the trouble checks may put the car back or leave it reversing, and
 * what remains becomes inputs. Lane, timers and state carry over between steps, so the order
 * inside drive matters.
 */
#include "game/race/race_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace oto {

void RaceDriver::Start() {
    if (!vehicle)
        vehicle = GetComponent<VehicleController>();
    if (!progress)
        progress = GetComponent<RaceProgress>();
    // The line comes from progress when it has one, so that `along` and the speed table refer to
    // the same loop.
    if (!line)
        line = progress ? progress->line : Ref<RaceLine>();
    if (!line)
        line = FindObjectOfType<RaceLine>();
    // The list is taken once, so cars added later are not seen. The driver's own car is left out,
    // or spotTaken could find it standing near its own reset spot and hold the reset back.
    m_field.clear();
    for (RaceProgress* p : FindObjectsOfType<RaceProgress>())
        if (p != progress.get())
            m_field.emplace_back(p);
    lateral = lateralTarget = laneOffset;
    BuildSpeeds();
}

void RaceDriver::BuildSpeeds() {
    speeds.clear();
    const RaceLine* l = line.get();
    // Leaving the table empty makes SpeedAt fall back to topSpeed.
    if (!l || !l->valid() || l->curvature.size() != l->points.size())
        return;
    const size_t n = l->points.size();
    speeds.assign(n, topSpeed);
    // The sharpest curvature within a few points either side: a bend's speed holds through it.
    for (size_t i = 0; i < n; ++i) {
        float k = 0;
        // Adding n before the remainder keeps the index from going negative: i = 0, j = -3 and n =
        // 10 give 7.
        for (int j = -3; j <= 3; ++j)
            k = std::max(k, std::abs(l->curvature[size_t((int(i) + int(n) + j) % int(n))]));
        // From v² · k = grip: a bend of 50 m radius has k = 0.02, so a grip of 6 allows sqrt(300),
        // about 17.3 m/s. Almost straight points keep topSpeed, which also avoids dividing by
        // zero.
        if (k > 1e-5f)
            speeds[i] = std::min(topSpeed, std::sqrt(std::max(cornerGrip, 0.1f) / k));
    }
    // Braking in time: from each point back, no faster than braking at brakeDecel reaches the
    // next point's speed. Twice round, so the bends after the line reach the straight before it.
    const float decel = std::max(brakeDecel, 0.1f);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = n; k-- > 0;) {
            const size_t next = (k + 1) % n;
            // The last point's next is point 0, whose s is 0, so the closing gap is measured up to
            // the full length.
            const float ds = next ? l->s[next] - l->s[k] : l->length - l->s[k];
            // From v² = next² + 2 · decel · ds: with 10 m/s wanted 10 m farther on and a decel of
            // 6, this point may have at most sqrt(220), about 14.8 m/s. Taking the minimum keeps
            // the point's own bend limit.
            speeds[k] = std::min(speeds[k], std::sqrt(speeds[next] * speeds[next] + 2 * decel * ds));
        }
}

float RaceDriver::SpeedAt(float along) const {
    const RaceLine* l = line.get();
    if (speeds.empty() || !l || !l->valid())
        return topSpeed;
    const float d = l->Wrap(along);
    // The first point beyond d is found and the one before it starts the segment: with s = 0, 10,
    // 20 and d = 12, i is 1 and t is 0.2.
    const auto it = std::upper_bound(l->s.begin(), l->s.end(), d);
    const size_t i = it == l->s.begin() ? 0 : size_t(it - l->s.begin()) - 1;
    const size_t j = (i + 1) % speeds.size();
    const float end = j ? l->s[j] : l->length;
    // Two points at the same place would give a zero-length segment, so t stays 0 there.
    const float t = end > l->s[i] ? (d - l->s[i]) / (end - l->s[i]) : 0.0f;
    return speeds[i] + (speeds[j] - speeds[i]) * t;
}

float RaceDriver::SteerTowards(const Vector3& target) const {
    const VehicleController* vc = vehicle.get();
    const Transform* t = transform();
    // Undoing the car's rotation gives the offset in its own frame, x to the right and z ahead, so
    // atan2 yields the angle off the nose.
    const Vector3 local = glm::inverse(t->rotation()) * (target - t->position());
    const float angle = std::atan2(local.x, local.z);  // radians, positive to the right
    // The floor of one degree keeps the division below away from zero.
    const float lock = std::max(vc ? vc->maxSteerAngle : 35.0f, 1.0f) * Mathf::Deg2Rad;
    // A target 10 degrees to the right with gain 1.5 and a 30 degree lock gives 0.5; wider angles
    // saturate at full lock.
    return std::clamp(angle * steerGain / lock, -1.0f, 1.0f);
}

void RaceDriver::FixedUpdate() {
    VehicleController* vc = vehicle.get();
    RaceProgress* me = progress.get();
    const RaceLine* l = line.get();
    if (!vc)
        return;
    // A car without a line or progress is parked as well, instead of rolling on with the inputs of
    // an earlier step.
    if (hold || !me || !l || !l->valid()) {
        if (state != RaceDriverState::Finished)
            state = RaceDriverState::Held;
        vc->throttleInput = 0;
        vc->brakeInput = 1;
        vc->handbrakeInput = 1;
        vc->steerInput = 0;
        return;
    }
    // Finishing also ends a back-off in progress. As stuck is judged only while Driving, a
    // finished car does not start another one.
    if (me->finished)
        state = RaceDriverState::Finished;
    else if (state == RaceDriverState::Held)
        state = RaceDriverState::Driving;
    drive(*vc, *me, *l, Time::fixedDeltaTime());
}

void RaceDriver::traffic(RaceProgress& me, float speedNow, float dt) {
    passFor = std::max(0.0f, passFor - dt);
    const float room = std::max(0.0f, maxOffset);
    for (const Ref<RaceProgress>& ref : m_field) {
        const RaceProgress* other = ref.get();
        if (!other)
            continue;
        const float gap = other->distance - me.distance;
        // Cars level or behind are skipped, and so are those outside the lane this driver is
        // steering to, which can differ from where its car is now.
        if (gap <= 0 || gap > avoidRange || std::abs(other->lateral - lateral) > carWidth)
            continue;
        // A car without a body counts as standing still.
        const Rigidbody* body = other->GetComponent<Rigidbody>();
        const float otherSpeed = body ? glm::length(body->velocity()) : 0.0f;
        // Past on the side with more room: away from where the other car is.
        if (passFor <= 0) {
            // A car at 1 m right is passed on the left: 1 - 2.4 · 1.2 gives a target of -1.88 m,
            // inside the default 3 m limit. The choice is made only when passFor has run out, so
            // the driver does not switch sides while passing.
            const float side = other->lateral > 0 ? -1.0f : 1.0f;
            lateralTarget = std::clamp(other->lateral + side * carWidth * 1.2f, -room, room);
            passFor = passSeconds;
        }
        // Half a metre per second below the other car's speed lets the gap open again. The minimum
        // makes the slowest of several close cars decide.
        if (gap < followGap && speedNow > otherSpeed)
            targetSpeed = std::min(targetSpeed, std::max(otherSpeed - 0.5f, 0.0f));
    }
    if (passFor <= 0)
        lateralTarget = laneOffset;
    // The lane moves gradually, at 2 m/s and a 0.02 s step by at most 0.04 m, so the steering
    // target does not jump.
    const float stepMax = laneChangeSpeed * dt;
    lateral += std::clamp(lateralTarget - lateral, -stepMax, stepMax);
}

bool RaceDriver::spotTaken(const RaceProgress& me, const RaceLine& l) const {
    // Where PutOnLine would put the car: not into another one standing there.
    const Vector3 dir = l.DirectionAt(me.safeAlong);
    // (z, 0, -x) is the way turned a quarter to the right: heading along +Z gives +X.
    const Vector3 spot = l.PointAt(me.safeAlong) + Vector3(dir.z, 0, -dir.x) * laneOffset;
    for (const Ref<RaceProgress>& ref : m_field)
        if (const RaceProgress* other = ref.get()) {
            const Vector3 d = other->transform()->position() - spot;
            // Height is ignored, and comparing squares saves the root.
            if (d.x * d.x + d.z * d.z < clearance * clearance)
                return true;
        }
    return false;
}

void RaceDriver::drive(VehicleController& vc, RaceProgress& me, const RaceLine& l, float dt) {
    const Transform* t = transform();
    const float speedNow = vc.speed();
    // At 20 m/s the defaults aim 5 + 0.4 · 20 = 13 m ahead. Rolling backwards counts as zero, so
    // the aim point does not come closer than lookAhead.
    const float ahead = lookAhead + lookAheadPerSpeed * std::max(speedNow, 0.0f);
    const float d = me.along + ahead;
    const Vector3 dir = l.DirectionAt(d);
    // This uses the lane left by the previous step, since traffic moves it only further down.
    const Vector3 target = l.PointAt(d) + Vector3(dir.z, 0, -dir.x) * lateral;

    // The speed wanted a moment ahead, so the brakes come on before the bend, not in it.
    targetSpeed = SpeedAt(me.along + std::max(speedNow, 0.0f) * 0.3f);
    if (state == RaceDriverState::Finished)
        targetSpeed = std::min(targetSpeed, cruiseSpeed);
    // Called once targetSpeed is set, because it only ever lowers that value.
    traffic(me, speedNow, dt);

    // Trouble: stuck, far off the line or facing back along it.
    const Vector3 nose = t->rotation() * Vec3::forward();
    // Standing square across the track gives 0 and is still accepted; a level car must be turned
    // more than about 101 degrees away.
    const bool wrongWay = glm::dot(Vector3(nose.x, 0, nose.z), l.DirectionAt(me.along)) < -0.2f;
    const bool offLine = std::abs(me.lateral) > offTrack;
    const bool stuck = state == RaceDriverState::Driving && std::abs(speedNow) < stuckSpeed;
    // Good driving pays the time back at the same rate instead of clearing it: 5 s of trouble and
    // then 2 s without leave 3 s. Reversing counts too, so repeated back-offs that do not help
    // still lead to a reset.
    if (stuck || offLine || wrongWay || state == RaceDriverState::Reversing)
        troubleFor += dt;
    else
        troubleFor = std::max(0.0f, troubleFor - dt);
    // While the spot is taken the timer stays up and the test is repeated on later steps, with the
    // car still trying to drive.
    if (troubleFor >= resetSeconds && !spotTaken(me, l)) {
        me.PutOnLine(0.0f, laneOffset);
        // The lane must match the offset given to PutOnLine, or the car would at once steer back
        // to its old passing lane.
        lateral = lateralTarget = laneOffset;
        troubleFor = stuckFor = reverseFor = 0;
        ++resets;
        state = me.finished ? RaceDriverState::Finished : RaceDriverState::Driving;
        // The step ends here, so the inputs of the step before are cleared and do not act on the
        // car in its new place.
        vc.throttleInput = 0;
        vc.brakeInput = 0;
        vc.handbrakeInput = 0;
        vc.steerInput = 0;
        return;
    }

    const float steer = SteerTowards(target);
    if (state == RaceDriverState::Reversing) {
        // Backing off: the wheels turned the other way, so the nose swings towards the line.
        reverseFor += dt;
        vc.throttleInput = -0.7f;
        vc.brakeInput = 0;
        vc.handbrakeInput = 0;
        vc.steerInput = -steer;
        // Clearing stuckFor gives the car a full stuckSeconds to get moving before it may back off
        // again.
        if (reverseFor >= reverseSeconds) {
            state = me.finished ? RaceDriverState::Finished : RaceDriverState::Driving;
            reverseFor = 0;
            stuckFor = 0;
        }
        // Returning here keeps the forward pedals below from overwriting the reverse inputs.
        return;
    }

    // A car waiting behind a stopped one has a target near 0, so it does not build up time towards
    // backing off.
    stuckFor = stuck && targetSpeed > stuckSpeed ? stuckFor + dt : 0.0f;
    if (stuckFor >= stuckSeconds) {
        // The forward inputs are still written in this step; reversing begins with the next.
        state = RaceDriverState::Reversing;
        reverseFor = 0;
        ++recoveries;
    }

    const float err = targetSpeed - speedNow;
    float throttle = 0, brake = 0;
    // Gas begins at about 0.55 when 0.5 m/s too slow and is full from 2 m/s. Braking begins at
    // 0.25 when 1 m/s too fast and is full from 4 m/s. Between the two a light gas holds the
    // speed, so the pedals do not flip back and forth.
    if (err > 0.5f)
        throttle = std::clamp(0.4f + err * 0.3f, 0.0f, 1.0f);
    else if (err < -1.0f)
        brake = std::clamp(-err * 0.25f, 0.2f, 1.0f);
    else
        throttle = targetSpeed > 0.5f ? 0.3f : 0.0f;
    // At 0.8 m/s with a target of 0 the error is only -0.8, inside the band without braking, so
    // the car would creep on without this.
    if (targetSpeed <= 0.5f && speedNow < 1.0f)
        brake = 1.0f;  // stopped behind a stopped car: stand still, not stuck
    vc.throttleInput = throttle;
    vc.brakeInput = brake;
    vc.handbrakeInput = 0;
    vc.steerInput = steer;
}

void registerRaceDriverType() {
    Registry& r = Registry::get();
    // Further calls return here, so the type is registered once.
    if (r.has("RaceDriver"))
        return;
    r.enumeration<RaceDriverState>("RaceDriverState", {"Held", "Driving", "Reversing", "Finished"});
    // The speed table and the list of other cars are not registered; Start rebuilds both.
    r.component<RaceDriver>("RaceDriver")
        .field("topSpeed", &RaceDriver::topSpeed)
        .field("cornerGrip", &RaceDriver::cornerGrip)
        .field("brakeDecel", &RaceDriver::brakeDecel)
        .field("cruiseSpeed", &RaceDriver::cruiseSpeed)
        .field("lookAhead", &RaceDriver::lookAhead)
        .field("lookAheadPerSpeed", &RaceDriver::lookAheadPerSpeed)
        .field("steerGain", &RaceDriver::steerGain)
        .field("laneOffset", &RaceDriver::laneOffset)
        .field("maxOffset", &RaceDriver::maxOffset)
        .field("laneChangeSpeed", &RaceDriver::laneChangeSpeed)
        .field("avoidRange", &RaceDriver::avoidRange)
        .field("carWidth", &RaceDriver::carWidth)
        .field("followGap", &RaceDriver::followGap)
        .field("passSeconds", &RaceDriver::passSeconds)
        .field("stuckSpeed", &RaceDriver::stuckSpeed)
        .field("stuckSeconds", &RaceDriver::stuckSeconds)
        .field("reverseSeconds", &RaceDriver::reverseSeconds)
        .field("offTrack", &RaceDriver::offTrack)
        .field("resetSeconds", &RaceDriver::resetSeconds)
        .field("clearance", &RaceDriver::clearance)
        .field("hold", &RaceDriver::hold)
        .field("state", &RaceDriver::state)
        .field("vehicle", &RaceDriver::vehicle)
        .field("progress", &RaceDriver::progress)
        .field("line", &RaceDriver::line)
        .field("targetSpeed", &RaceDriver::targetSpeed)
        .field("lateral", &RaceDriver::lateral)
        .field("lateralTarget", &RaceDriver::lateralTarget)
        .field("passFor", &RaceDriver::passFor)
        .field("stuckFor", &RaceDriver::stuckFor)
        .field("reverseFor", &RaceDriver::reverseFor)
        .field("troubleFor", &RaceDriver::troubleFor)
        .field("recoveries", &RaceDriver::recoveries)
        .field("resets", &RaceDriver::resets);
}

}  // namespace oto
