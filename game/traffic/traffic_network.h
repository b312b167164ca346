#pragma once
// The town's lane network, on the scene's "Traffic" object: centre lines that traffic cars follow,
// in driving order, with what each lane leads to. Road lanes run from one junction's stop line (or
// give-way line) to the next; turn, bend, roundabout entry, ring and exit lanes join them through the
// junctions. Written by the town generator; the cars only read it.
//
// Plane coordinates: a point is (x, z) in metres on the ground; a heading h degrees faces
// (sin h, cos h), so 0 faces +Z and 90 faces +X.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {

class TrafficLight;

enum class TrafficLaneKind { Road, Turn, Bend, Entry, Ring, Exit };

struct TrafficLane {
    std::string name;  // "B2>C2", "B2:A2>C2", "C2:ring3", … (for lessons, logs and tests)
    TrafficLaneKind kind = TrafficLaneKind::Road;
    std::vector<Vector2> points;  // the centre line, (x, z) metres, at least two points
    std::vector<int> next;        // lanes it leads to; a ring lane lists the ring's own continuation first
    float speed = 11;             // m/s, the lane's limit (bends slow the cars further)
    int light = -1;               // index into TrafficNetwork::lights when the lane ends at a stop line
    int approach = -1;            // that light's approach
    int roundabout = -1;          // ring lanes, and approach lanes ending at a give-way line
    float mergeAt = -1;           // give-way lanes: where their entry joins the ring (m round the ring)
    float ringAt = -1;            // ring lanes: where they start (m round the ring)

    // Prepared when the network starts.
    std::vector<float> cumulative;  // metres along the lane at each point
    std::vector<float> pointSpeed;  // m/s a car may take each point at (lane limit and the bend there)
    float length = 0;
};

struct TrafficRoundabout {
    Vector2 centre{0, 0};  // (x, z) metres
    float length = 0;      // metres round the ring lane
};

struct LanePose {
    Vector2 position{0, 0};
    Vector2 direction{0, 1};  // unit, the way the lane runs
};

class TrafficNetwork : public Component {
  public:
    std::vector<TrafficLane> lanes;
    std::vector<TrafficRoundabout> roundabouts;
    std::vector<Ref<TrafficLight>> lights;

    // Sideways acceleration a traffic car accepts in a bend, m/s² (sets the bend speeds).
    static constexpr float kBendAcceleration = 2.2f;

    void Awake() override;

    // Works out lengths and bend speeds; safe to call again after the lanes change. False (and one
    // error line naming the lane) when a lane has fewer than two points or leads nowhere valid.
    bool prepare();
    bool prepared() const { return m_prepared; }

    // The pose s metres along lane `lane` (clamped to the lane). `hint` is the segment to start
    // looking from (a car keeps it between steps), updated to the segment used.
    LanePose pose(int lane, float s, int* hint = nullptr) const;
    int laneIndex(const std::string& name) const;  // -1 when there is none

  private:
    bool m_prepared = false;
};

}  // namespace oto
