#include "game/traffic/traffic_spawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/level_flow/car_position.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_density.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_network.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace oto {

namespace {

constexpr float kSegmentHalf = TrafficSpawner::kHalfLength - TrafficSpawner::kHalfWidth;  // capsule core
constexpr float kSweepStep = 1.5f;      // m between the poses checked along a car's path
constexpr float kMinLookAhead = 18;     // m
constexpr float kRingWatch = 28;        // m of ring before the merge point that must be free to enter
constexpr float kRingPassed = 7;        // m of ring after it
constexpr float kPlayerNearMerge = 14;  // m: the player's car this near the merge point keeps a car waiting

float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Distance between segments p0-p1 and q0-q1 in the plane.
float segmentDistance(Vector2 p0, Vector2 p1, Vector2 q0, Vector2 q1) {
    auto pointSeg = [](Vector2 p, Vector2 a, Vector2 b) {
        const Vector2 ab = b - a;
        const float l2 = glm::dot(ab, ab);
        const float t = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + ab * t));
    };
    const Vector2 r = p1 - p0, s = q1 - q0;
    const float denom = cross(r, s);
    if (std::fabs(denom) > 1e-6f) {
        const float t = cross(q0 - p0, s) / denom;
        const float u = cross(q0 - p0, r) / denom;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
            return 0;
    }
    return std::min(std::min(pointSeg(p0, q0, q1), pointSeg(p1, q0, q1)),
                    std::min(pointSeg(q0, p0, p1), pointSeg(q1, p0, p1)));
}

float wrap(float x, float length) {
    float r = std::fmod(x, length);
    return r < 0 ? r + length : r;
}

uint32_t mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h ? h : 1;
}

}  // namespace

struct TrafficSpawner::Other {
    Vector2 position;
    Vector2 direction;
    float speed = 0;                  // m/s along direction
    const TrafficCar* car = nullptr;  // null for the player's car
};

void TrafficSpawner::Start() {
    int count = cars, s = seed;
    std::vector<std::string> lanes;
    if (TrafficDensity* d = FindObjectOfType<TrafficDensity>()) {
        count = d->cars;
        s = d->seed;
        lanes = d->lanes;
    }
    if (!player.get()) {
        GameObject* p = GameObject::Find("Car_0 (1)");
        if (!p)
            p = GameObject::FindWithTag("Player");
        if (p)
            player = p->transform();
    }
    spawn(count, s, lanes);
}

int TrafficSpawner::spawn(int count, int seedValue, const std::vector<std::string>& laneNames) {
    TrafficNetwork* net = network.get();
    if (!net) {
        Log::error("TrafficSpawner on \"" + gameObject()->path() + "\": no network, no traffic");
        return 0;
    }
    if (!net->prepared() && !net->prepare())
        return 0;
    std::vector<GameObject*> templates;
    for (const Ref<GameObject>& t : carTemplates)
        if (GameObject* g = t.get())
            templates.push_back(g);
    if (templates.empty() || count <= 0) {
        if (count > 0)
            Log::error("TrafficSpawner on \"" + gameObject()->path() + "\": no car templates, no traffic");
        return 0;
    }
    // Start places: every 14 m along the chosen road lanes, clear of their ends and of the player.
    std::vector<int> lanes;
    for (const std::string& name : laneNames) {
        const int i = net->laneIndex(name);
        if (i < 0)
            Log::warning("TrafficDensity: there is no lane \"" + name + "\" in the town; it is left out");
        else if (net->lanes[size_t(i)].kind == TrafficLaneKind::Road)
            lanes.push_back(i);
    }
    if (lanes.empty())
        for (size_t i = 0; i < net->lanes.size(); ++i)
            if (net->lanes[i].kind == TrafficLaneKind::Road)
                lanes.push_back(int(i));
    // Where the player's car is, and where the lesson will put it at the end of its first frame.
    std::vector<Vector2> keepClear;
    if (Transform* p = player.get())
        keepClear.emplace_back(p->position().x, p->position().z);
    if (CarPosition* start = FindObjectOfType<CarPosition>())
        keepClear.emplace_back(start->carPos.x, start->carPos.z);
    struct Slot {
        int lane;
        float s;
    };
    std::vector<Slot> slots;
    for (int li : lanes) {
        const TrafficLane& lane = net->lanes[size_t(li)];
        for (float s = 6; s <= lane.length - 8; s += 14) {
            const Vector2 at = net->pose(li, s).position;
            bool clear = true;
            for (const Vector2& k : keepClear)
                clear = clear && glm::length(at - k) >= minPlayerDistance;
            if (clear)
                slots.push_back({li, s});
        }
    }
    uint32_t r = mix(uint32_t(seedValue), 0xC0FFEEu);
    for (size_t i = slots.size(); i > 1; --i) {  // Fisher-Yates with the seed's own sequence
        r = mix(r, uint32_t(i));
        std::swap(slots[i - 1], slots[r % i]);
    }
    if (int(slots.size()) < count)
        Log::warning("TrafficSpawner: room for " + std::to_string(slots.size()) + " cars, not " +
                     std::to_string(count));
    const int n = std::min(count, int(slots.size()));
    for (int i = 0; i < n; ++i) {
        const LanePose p = net->pose(slots[size_t(i)].lane, slots[size_t(i)].s);
        const float heading = std::atan2(p.direction.x, p.direction.y) * Mathf::Rad2Deg;
        GameObject* go = Instantiate(templates[size_t(i) % templates.size()],
                                     Vector3(p.position.x, 0, p.position.y), Quat::Euler(0, heading, 0));
        TrafficCar* car = go ? go->GetComponent<TrafficCar>() : nullptr;
        if (!car) {
            Log::error("TrafficSpawner: the car template \"" + templates[size_t(i) % templates.size()]->name +
                       "\" has no TrafficCar");
            if (go)
                Destroy(go);
            continue;
        }
        go->name = "TrafficCar " + std::to_string(i);
        car->index = i;
        car->lane = slots[size_t(i)].lane;
        car->s = slots[size_t(i)].s;
        car->speed = 0;
        car->rng = mix(uint32_t(seedValue), uint32_t(i) + 1);
        car->plan = {car->lane};
        car->body = go->GetComponent<Rigidbody>();
        car->position = p.position;
        car->direction = p.direction;
        spawned.push_back(car);
    }
    return n;
}

void TrafficSpawner::FixedUpdate() {
    step(Time::fixedDeltaTime());
}

void TrafficSpawner::planAhead(TrafficCar& car, float metres) const {
    const TrafficNetwork& net = *network.get();
    float ahead = -car.s;
    for (int l : car.plan)
        ahead += net.lanes[size_t(l)].length;
    while (ahead < metres) {
        const TrafficLane& last = net.lanes[size_t(car.plan.back())];
        int next = last.next[0];
        if (last.kind == TrafficLaneKind::Ring && last.next.size() > 1) {
            // An exit: leave here when it is the chosen one, else go on round.
            if (car.exitsToGo <= 1) {
                next = last.next[1];
                car.exitsToGo = 0;
            } else {
                --car.exitsToGo;
            }
        } else if (last.next.size() > 1) {
            next = last.next[size_t(car.choose(int(last.next.size())))];
        }
        if (net.lanes[size_t(next)].kind == TrafficLaneKind::Entry)
            car.exitsToGo = 1 + car.choose(3);  // first, second or third exit; never back
        car.plan.push_back(next);
        ahead += net.lanes[size_t(next)].length;
    }
}

bool TrafficSpawner::ringClear(const TrafficCar& car, int laneIndex, const std::vector<Other>& others) const {
    const TrafficNetwork& net = *network.get();
    const TrafficLane& lane = net.lanes[size_t(laneIndex)];
    const TrafficRoundabout& rb = net.roundabouts[size_t(lane.roundabout)];
    for (const Other& o : others) {
        if (o.car == &car)
            continue;
        if (!o.car) {
            // The player's car: anywhere near the merge point, wait (unless it is behind us).
            const float t = lane.mergeAt / std::max(rb.length, 1e-3f) * 2 * Mathf::PI;
            const float radius = rb.length / (2 * Mathf::PI);
            const Vector2 merge = rb.centre + Vector2(std::cos(t), std::sin(t)) * radius;
            if (glm::length(o.position - merge) < kPlayerNearMerge &&
                glm::dot(o.position - car.position, car.direction) > 0)
                return false;
            continue;
        }
        const TrafficLane& ol = net.lanes[size_t(o.car->lane)];
        if (ol.kind != TrafficLaneKind::Ring || ol.roundabout != lane.roundabout)
            continue;
        const float c = wrap(ol.ringAt + o.car->s, rb.length);
        if (wrap(lane.mergeAt - c, rb.length) < kRingWatch || wrap(c - lane.mergeAt, rb.length) < kRingPassed)
            return false;
    }
    return true;
}

float TrafficSpawner::allowedSpeed(TrafficCar& car, const std::vector<Other>& others, float dt) const {
    const TrafficNetwork& net = *network.get();
    const float v = car.speed;
    const float lookAhead = std::max(kMinLookAhead, v * v / (2 * comfortBrake) + 12);
    planAhead(car, lookAhead + 30);
    float allowed = net.lanes[size_t(car.lane)].speed;
    auto stopAt = [&](float d) {
        allowed = std::min(allowed, std::sqrt(2 * comfortBrake * std::max(0.0f, d)));
    };

    // Bends: each point ahead at its own speed, braking comfortably towards it.
    // Control lines: the first stop or give-way line ahead.
    float lineAt = -1;    // distance from the car's centre to the line (the end of that lane)
    float afterLine = 0;  // length of the lane beyond the line
    {
        float base = -car.s;
        for (size_t k = 0; k < car.plan.size() && base < lookAhead + 10; ++k) {
            const TrafficLane& lane = net.lanes[size_t(car.plan[k])];
            for (size_t i = 0; i < lane.points.size(); ++i) {
                const float d = base + lane.cumulative[i];
                if (d < 0)
                    continue;
                allowed = std::min(allowed,
                                   std::sqrt(lane.pointSpeed[i] * lane.pointSpeed[i] + 2 * comfortBrake * d));
            }
            const float end = base + lane.length;
            if (lineAt < 0 && (lane.light >= 0 || lane.mergeAt >= 0) && end - kHalfLength > -0.2f) {
                lineAt = end;
                if (k + 1 < car.plan.size())
                    afterLine = net.lanes[size_t(car.plan[k + 1])].length;
                const float stop = end - kHalfLength - 0.6f;
                if (lane.light >= 0) {
                    TrafficLight* light = size_t(lane.light) < net.lights.size()
                                              ? net.lights[size_t(lane.light)].get()
                                              : nullptr;
                    const SignalState st = light ? light->state(lane.approach) : SignalState::Green;
                    // At amber a car stops when it can do so comfortably, or (slow already) short of
                    // the line at all; otherwise it is committed and drives on through the amber.
                    const bool canStop =
                        v < 0.5f || (stop > 0 && (v * v <= 2 * amberBrake * stop ||
                                                  (v < 4 && v * v <= 2 * maxBrake * (stop + 0.5f))));
                    if (car.committedLane == car.plan[k]) {
                        // decided at amber: drive on
                    } else if (st == SignalState::Red) {
                        stopAt(stop);
                    } else if (st == SignalState::Amber) {
                        if (canStop)
                            stopAt(stop);
                        else
                            car.committedLane = car.plan[k];
                    }
                } else {
                    // Give way to the ring, unless already too close to stop at the line.
                    const float giveWay = end - kHalfLength - 0.3f;
                    const bool committed = giveWay < v * v / (2 * maxBrake) + 0.3f && v > 0.5f;
                    if (!committed && giveWay < 40 && !ringClear(car, car.plan[k], others))
                        stopAt(giveWay);
                }
            }
            base = end;
        }
    }

    // Something ahead `at` metres along the path (where this car would touch it) moving at `speed`:
    // follow it so as to stop standstillGap short of it should it stop, and keep a junction clear
    // when what blocks the way stands just beyond a line.
    auto obstacle = [&](float at, float speed) {
        const float free = at - kSweepStep - standstillGap;
        float limit = std::sqrt(speed * speed + 2 * comfortBrake * std::max(0.0f, free));
        if (free <= 0 && at <= kSweepStep)
            limit = std::min(limit, speed * 0.5f);  // already close: never close in further
        allowed = std::min(allowed, limit);
        if (lineAt >= 0 && speed < 1.5f && lineAt - kHalfLength > 0.3f && at > lineAt - kHalfLength - 1 &&
            at < lineAt + afterLine + 6)
            stopAt(lineAt - kHalfLength - 0.6f);
    };

    // Whatever stands on the path: the first pose along it that comes within a car's width (and
    // the side margin) of another car, which must be ahead of this one.
    {
        Vector2 samplesP[64];
        Vector2 samplesD[64];
        float samplesS[64];
        int n = 0;
        float base = -car.s;
        size_t k = 0;
        int hint = car.segmentHint;
        for (float d = 0; d <= lookAhead && n < 64; d += kSweepStep) {
            while (k < car.plan.size() && base + net.lanes[size_t(car.plan[k])].length < d) {
                base += net.lanes[size_t(car.plan[k])].length;
                ++k;
                hint = 0;
            }
            if (k >= car.plan.size())
                break;
            const LanePose p = net.pose(car.plan[k], d - base, &hint);
            samplesP[n] = p.position;
            samplesD[n] = p.direction;
            samplesS[n] = d;
            ++n;
        }
        const float reach = 2 * kHalfWidth + sideMargin;
        const float near = reach + 2 * kSegmentHalf;  // beyond this from its centre no pose can touch it
        const float sweepReach = (lookAhead + 6) * (lookAhead + 6);
        const float mergeReach = (lookAhead + 30) * (lookAhead + 30);
        for (const Other& o : others) {
            if (o.car == &car)
                continue;
            const Vector2 rel = o.position - car.position;
            const float d2 = glm::dot(rel, rel);
            if (d2 > mergeReach)
                continue;
            // Merging: another car about to join a lane that this car joins later goes first when it
            // is nearer the join, and counts as a car that far ahead on this car's path (a
            // roundabout's entry and its ring, two turns into the same road).
            if (const TrafficCar* oc = o.car; oc && oc->plan.size() >= 2 && oc->lane != car.lane) {
                const int join = oc->plan[1];
                float base = -car.s;
                for (size_t k = 0; k < car.plan.size() && base < lookAhead + 10; ++k) {
                    if (k >= 1 && car.plan[k] == join) {
                        if (car.plan[k - 1] != oc->lane) {
                            const float mine = base;
                            const float theirs = net.lanes[size_t(oc->lane)].length - oc->s;
                            if (theirs < mine || (theirs == mine && oc->index < car.index))
                                obstacle(std::max(0.0f, mine - theirs - 2 * kHalfLength - sideMargin),
                                         o.speed);
                        }
                        break;
                    }
                    base += net.lanes[size_t(car.plan[k])].length;
                }
            }
            if (d2 > sweepReach || glm::dot(rel, car.direction) < 0.5f)
                continue;  // far, or beside or behind: not this car's to wait for
            const Vector2 q0 = o.position - o.direction * kSegmentHalf,
                          q1 = o.position + o.direction * kSegmentHalf;
            for (int i = 0; i < n; ++i) {
                const Vector2 gap = samplesP[i] - o.position;
                if (glm::dot(gap, gap) > near * near)
                    continue;
                const Vector2 p0 = samplesP[i] - samplesD[i] * kSegmentHalf;
                const Vector2 p1 = samplesP[i] + samplesD[i] * kSegmentHalf;
                if (segmentDistance(p0, p1, q0, q1) < reach) {
                    obstacle(samplesS[i], std::max(0.0f, o.speed * glm::dot(o.direction, samplesD[i])));
                    break;
                }
            }
        }
    }
    (void)dt;
    return allowed;
}

void TrafficSpawner::place(TrafficCar& car) const {
    const float heading = std::atan2(car.direction.x, car.direction.y) * Mathf::Rad2Deg;
    if (Rigidbody* rb = car.body.get()) {
        rb->MovePosition(Vector3(car.position.x, 0, car.position.y));
        rb->MoveRotation(Quat::Euler(0, heading, 0));
    } else {
        car.transform()->setPosition(Vector3(car.position.x, 0, car.position.y));
        car.transform()->setRotation(Quat::Euler(0, heading, 0));
    }
}

void TrafficSpawner::step(float dt) {
    TrafficNetwork* net = network.get();
    if (!net || !net->prepared() || !(dt > 0))
        return;
    std::vector<TrafficCar*> live;
    live.reserve(spawned.size());
    for (const Ref<TrafficCar>& r : spawned)
        if (TrafficCar* c = r.get(); c && c->lane >= 0)
            live.push_back(c);
    std::vector<Other> others;
    others.reserve(live.size() + 1);
    for (TrafficCar* c : live)
        others.push_back({c->position, c->direction, c->speed, c});
    if (Transform* p = player.get()) {
        const Vector3 at = p->position(), fwd = p->forward();
        Vector2 d(fwd.x, fwd.z);
        const float l = glm::length(d);
        d = l > 1e-4f ? d / l : Vector2(0, 1);
        float v = 0;
        if (Rigidbody* rb = p->gameObject()->GetComponent<Rigidbody>())
            v = glm::dot(Vector2(rb->velocity().x, rb->velocity().z), d);
        others.push_back({Vector2(at.x, at.z), d, v, nullptr});
    }
    // Decide every car's speed from where everything is now, then move them all.
    std::vector<float> speeds(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        TrafficCar& c = *live[i];
        const float target = allowedSpeed(c, others, dt);
        float v = c.speed;
        v = target > v ? std::min(target, v + accel * dt) : std::max(target, v - maxBrake * dt);
        speeds[i] = std::max(0.0f, v);
    }
    for (size_t i = 0; i < live.size(); ++i) {
        TrafficCar& c = *live[i];
        c.speed = speeds[i];
        c.stoppedFor = c.speed < 0.05f ? c.stoppedFor + dt : 0;
        c.s += c.speed * dt;
        while (c.s > net->lanes[size_t(c.lane)].length && c.plan.size() > 1) {
            c.s -= net->lanes[size_t(c.lane)].length;
            if (c.committedLane == c.lane)
                c.committedLane = -1;
            c.plan.pop_front();
            c.lane = c.plan.front();
            c.segmentHint = 0;
        }
        if (c.speed == 0 && c.stoppedFor > dt)
            continue;  // standing: the body is where it was (a kinematic body stays put)
        const LanePose p = net->pose(c.lane, c.s, &c.segmentHint);
        c.position = p.position;
        c.direction = p.direction;
        place(c);
    }
}

}  // namespace oto
