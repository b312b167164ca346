/*
 * Measures a closed loop of points in metres and ranks the cars racing round it. Build derives the
 * running distances and curvature that the lookups read, so it has to run again whenever the
 * points change. PointAt and its siblings go from a distance to the line, and Project goes from a
 * position back to a distance and a sideways offset. Step, Advance and LapsDone turn such wrapped
 * distances into a race distance that counts laps, which RaceOrder then compares.
 */
#include "game/race/race_line.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/registry.h"

namespace oto {

namespace {
// Height is dropped, so lengths and turns are measured on the ground plane and slopes add nothing.
Vector2 flat(const Vector3& v) {
    return {v.x, v.z};
}
}  // namespace

void RaceLine::Awake() {
    Build();
}

void RaceLine::Build() {
    const size_t n = points.size();
    // Both arrays get the size of points before the early return, so a line of fewer than three
    // points has zeros and a length of 0.
    s.assign(n, 0.0f);
    curvature.assign(n, 0.0f);
    length = 0;
    if (n < 3)
        return;
    for (size_t i = 1; i < n; ++i)
        s[i] = s[i - 1] + glm::length(flat(points[i]) - flat(points[i - 1]));
    length = s[n - 1] + glm::length(flat(points[0]) - flat(points[n - 1]));
    // The turn between the segments before and after each point over the distance between their
    // middles; positive to the right (+X right of +Z, seen from above).
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = flat(points[(i + n - 1) % n]), b = flat(points[i]), c = flat(points[(i + 1) % n]);
        const Vector2 u = b - a, v = c - b;
        const float lu = glm::length(u), lv = glm::length(v);
        // Points lying on each other have no direction to turn from; their curvature stays 0.
        if (lu < 1e-4f || lv < 1e-4f)
            continue;
        // Cross product of u and v as seen from above: positive when v turns clockwise, to the right.
        const float cross = u.y * v.x - u.x * v.y;
        const float angle = std::atan2(cross, glm::dot(u, v));
        // A right angle between two 10 m segments gives 1.571 / 10, about 0.157 per metre, a
        // radius of some 6.4 m.
        curvature[i] = angle / (0.5f * (lu + lv));
    }
}

float RaceLine::Wrap(float d) const {
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0))
        return 0;
    d = std::fmod(d, length);
    // fmod keeps the sign: on a 100 m loop -5 stays -5 and becomes 95 here.
    return d < 0 ? d + length : d;
}

namespace {
// The segment (i, i + 1) holding distance d, and how far along it (0..1).
size_t segmentAt(const RaceLine& line, float d, float& t) {
    // Expects d to be wrapped already and the line to have points.
    const auto it = std::upper_bound(line.s.begin(), line.s.end(), d);
    const size_t i = it == line.s.begin() ? 0 : size_t(it - line.s.begin()) - 1;
    const float end = i + 1 < line.s.size() ? line.s[i + 1] : line.length;
    t = end > line.s[i] ? (d - line.s[i]) / (end - line.s[i]) : 0.0f;
    return i;
}
}  // namespace

Vector3 RaceLine::PointAt(float d) const {
    if (!valid())
        return points.empty() ? Vector3(0) : points[0];
    float t = 0;
    const size_t i = segmentAt(*this, Wrap(d), t);
    const Vector3& a = points[i];
    const Vector3& b = points[(i + 1) % points.size()];
    return a + (b - a) * t;
}

Vector3 RaceLine::DirectionAt(float d) const {
    if (!valid())
        return Vec3::forward();
    float t = 0;
    const size_t i = segmentAt(*this, Wrap(d), t);
    // The direction is constant along a segment and changes at once at each point, unlike the
    // curvature, which is blended.
    const Vector2 dir = flat(points[(i + 1) % points.size()]) - flat(points[i]);
    const float l = glm::length(dir);
    return l > 1e-6f ? Vector3(dir.x / l, 0, dir.y / l) : Vec3::forward();
}

float RaceLine::CurvatureAt(float d) const {
    if (!valid())
        return 0;
    float t = 0;
    const size_t i = segmentAt(*this, Wrap(d), t);
    return curvature[i] + (curvature[(i + 1) % points.size()] - curvature[i]) * t;
}

int RaceLine::Project(const Vector3& position, int hint, int back, int ahead, float& along,
                      float& lateral) const {
    along = 0;
    lateral = 0;
    const int n = int(points.size());
    if (n < 3)
        return -1;
    const Vector2 p = flat(position);
    int from = 0, count = n;
    // With a hint only a window of points is searched: hint 2, back 5 and ahead 10 on 100 points
    // cover 97 to 99 and 0 to 12. Another stretch of track running close by is not picked while it
    // lies outside the window.
    if (hint >= 0) {
        from = hint - back;
        count = std::min(n, back + ahead + 1);
    }
    int best = -1;
    float bestDist = 0;
    for (int k = 0; k < count; ++k) {
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again: -3 becomes 97.
        const int i = ((from + k) % n + n) % n;
        const float d = glm::length(p - flat(points[i]));
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    // The nearer place on the segment after the nearest point, or on the one before it.
    float bestOn = -1;
    for (int seg : {best, (best + n - 1) % n}) {
        const Vector2 a = flat(points[seg]), b = flat(points[(seg + 1) % n]);
        const Vector2 ab = b - a;
        const float l2 = glm::dot(ab, ab);
        // Clamping keeps the foot of the perpendicular on the segment; beyond an end, the end
        // point itself is used.
        const float t = l2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        const Vector2 q = a + ab * t;
        const float d = glm::length(p - q);
        // The negative start value means nothing has been found yet, so the first segment is
        // always taken.
        if (bestOn < 0 || d < bestOn) {
            bestOn = d;
            const float segLength = std::sqrt(l2);
            along = Wrap(s[seg] + t * segLength);
            // Right of the line's way is positive: the cross product of the way and the offset.
            const Vector2 off = p - q;
            // Heading along +Z with an offset of 2 m in +X gives +2. Past the end of a segment
            // this is only the sideways part, which can be less than the distance to the line.
            const float cross = segLength > 1e-6f ? (ab.y * off.x - ab.x * off.y) / segLength : 0.0f;
            lateral = cross;
        }
    }
    // The nearest point's index can serve as the hint of the next call.
    return best;
}

float RaceLine::Step(float from, float to, float lapLength) {
    if (!(lapLength > 0))
        return 0;
    // The shorter way round is taken: on a 100 m lap, 95 to 5 is -90 and becomes +10, while 5 to
    // 95 becomes -10. A move of more than half a lap between two calls would be read as going
    // backwards.
    float step = std::fmod(to - from, lapLength);
    if (step > lapLength / 2)
        step -= lapLength;
    else if (step < -lapLength / 2)
        step += lapLength;
    return step;
}

float RaceLine::Advance(float distance, float along, float lapLength) {
    if (!(lapLength > 0))
        return distance;
    float here = std::fmod(distance, lapLength);
    if (here < 0)
        here += lapLength;
    // A distance of 295 with the car now at 5 on a 100 m lap has here = 95 and a step of 10,
    // giving 305, so the lap count carries on over the line.
    return distance + Step(here, along, lapLength);
}

float RaceLine::StartDistance(float along, float lapLength) {
    // A car on the grid behind the line, at 90 of 100 m, starts at -10, so crossing the line first
    // brings it to 0 and does not count as a lap.
    return along > lapLength / 2 ? along - lapLength : along;
}

int RaceLine::LapsDone(float distance, float lapLength) {
    if (!(lapLength > 0) || distance < 0)
        return 0;
    return int(std::floor(distance / lapLength));
}

std::vector<int> RaceOrder(const std::vector<RaceStanding>& field) {
    std::vector<int> order(field.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort leaves cars that compare equal in the order of the field.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const RaceStanding &x = field[size_t(a)], &y = field[size_t(b)];
        // Finished cars come before those still racing, whatever their distance, and are ranked by
        // time among themselves.
        if (x.finished != y.finished)
            return x.finished;
        if (x.finished)
            return x.finishTime < y.finishTime;
        return x.distance > y.distance;
    });
    return order;
}

int RacePlace(const std::vector<RaceStanding>& field, int index) {
    const std::vector<int> order = RaceOrder(field);
    const auto it = std::find(order.begin(), order.end(), index);
    // Places count from 1; 0 means the index is not in the field.
    return it == order.end() ? 0 : int(it - order.begin()) + 1;
}

void registerRaceLineType() {
    Registry& r = Registry::get();
    if (r.has("RaceLine"))
        return;
    // The running distances and curvature are left out because Awake builds them from the points.
    r.component<RaceLine>("RaceLine")
        .field("points", &RaceLine::points)
        .field("halfWidth", &RaceLine::halfWidth)
        .field("length", &RaceLine::length);
}

}  // namespace oto
