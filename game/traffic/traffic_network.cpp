/*
 * Prepares the lane data that traffic cars drive by, and turns a distance along a lane into a
 * position and heading. Preparation checks the lanes, then stores the running distance and a
 * permitted speed for each point. Position queries read those distances, so they need a successful
 * prepare() first. It runs on Awake, and the spawner calls it itself if the network is not ready
 * yet.
 */
#include "game/traffic/traffic_network.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace oto {

void TrafficNetwork::Awake() {
    prepare();
}

bool TrafficNetwork::prepare() {
    // Cleared first, so a failed call leaves the network unprepared even if an earlier one
    // succeeded. Lanes before the faulty one have then already been recalculated.
    m_prepared = false;
    const int count = int(lanes.size());
    for (TrafficLane& lane : lanes) {
        if (lane.points.size() < 2) {
            Log::error("TrafficNetwork: lane \"" + lane.name + "\" needs at least two points");
            return false;
        }
        for (int n : lane.next) {
            // Checked once here because the cars' planning indexes lanes with these numbers
            // without a test of its own.
            if (n < 0 || n >= count) {
                Log::error("TrafficNetwork: lane \"" + lane.name + "\" leads to lane " + std::to_string(n) +
                           ", which is not in the network (" + std::to_string(count) + " lanes)");
                return false;
            }
        }
        if (lane.next.empty()) {
            Log::error("TrafficNetwork: lane \"" + lane.name +
                       "\" leads nowhere (a car on it would stop for good)");
            return false;
        }
        const size_t n = lane.points.size();
        lane.cumulative.assign(n, 0);
        // Segments of 3 m and 4 m give 0, 3, 7; a repeated point repeats its distance.
        for (size_t i = 1; i < n; ++i)
            lane.cumulative[i] = lane.cumulative[i - 1] + glm::length(lane.points[i] - lane.points[i - 1]);
        lane.length = lane.cumulative.back();
        // A bend's speed from the turn at each inner point over the length around it: the curvature
        // is the change of heading per metre, and a car takes it at sqrt(a / curvature).
        lane.pointSpeed.assign(n, lane.speed);
        for (size_t i = 1; i + 1 < n; ++i) {
            const Vector2 a = lane.points[i] - lane.points[i - 1];
            const Vector2 b = lane.points[i + 1] - lane.points[i];
            const float la = glm::length(a), lb = glm::length(b);
            // Points this close together give no reliable heading, so the point keeps the lane's
            // limit.
            if (la < 1e-4f || lb < 1e-4f)
                continue;
            const float cross = a.x * b.y - a.y * b.x;
            const float dot = a.x * b.x + a.y * b.y;
            // The sign is dropped because left and right bends slow a car equally. A 90 degree
            // turn between two 5 m segments is 1.571 rad over 5 m, a curvature of 0.314, which
            // allows sqrt(2.2 / 0.314), about 2.65 m/s.
            const float turn = std::fabs(std::atan2(cross, dot));
            const float curvature = turn / (0.5f * (la + lb));
            // A nearly straight point keeps the limit, which also avoids dividing by zero.
            if (curvature > 1e-4f)
                lane.pointSpeed[i] = std::min(lane.speed, std::sqrt(kBendAcceleration / curvature));
        }
        // A bend's ends take the speed of the bend next to them: a car is already slow where the
        // bend begins and speeds up only once out of it.
        if (n > 2) {
            lane.pointSpeed[0] = std::min(lane.pointSpeed[0], lane.pointSpeed[1]);
            lane.pointSpeed[n - 1] = std::min(lane.pointSpeed[n - 1], lane.pointSpeed[n - 2]);
        }
    }
    m_prepared = true;
    return true;
}

// The lane index is not checked, and the lane must have been prepared.
LanePose TrafficNetwork::pose(int laneIndex, float s, int* hint) const {
    const TrafficLane& lane = lanes[size_t(laneIndex)];
    const int last = int(lane.points.size()) - 2;
    // A hint left over from another lane is clamped into range; it only sets where the search
    // starts, and the two loops walk from there in either direction.
    int k = hint ? std::clamp(*hint, 0, last) : 0;
    s = std::clamp(s, 0.0f, lane.length);
    // With distances 0, 3, 7, s = 5 moves on to segment 1 and lands halfway along it. At exactly 3
    // the search stays on whichever of the two segments it came from, so the heading there can
    // depend on the hint.
    while (k < last && s > lane.cumulative[size_t(k) + 1])
        ++k;
    while (k > 0 && s < lane.cumulative[size_t(k)])
        --k;
    if (hint)
        *hint = k;
    const Vector2 a = lane.points[size_t(k)], b = lane.points[size_t(k) + 1];
    const float seg = lane.cumulative[size_t(k) + 1] - lane.cumulative[size_t(k)];
    const float t = seg > 0 ? (s - lane.cumulative[size_t(k)]) / seg : 0.0f;
    LanePose p;
    p.position = a + (b - a) * t;
    // A segment without length has no direction, so +Z stands in and the position is its first
    // point.
    p.direction = seg > 0 ? (b - a) / seg : Vector2(0, 1);
    return p;
}

int TrafficNetwork::laneIndex(const std::string& name) const {
    // Exact match; if two lanes share a name, the first one wins.
    for (size_t i = 0; i < lanes.size(); ++i)
        if (lanes[i].name == name)
            return int(i);
    return -1;
}

}  // namespace oto
