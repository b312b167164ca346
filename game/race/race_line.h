#pragma once
// The racing line of a circuit: a closed loop of points on the ground, the first of them on the
// start/finish line, in the order the race runs. The computer drivers steer along it and brake for
// its bends, and every car's place in the race is measured along it (laps done plus metres round).
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class RaceLine : public Component {
  public:
    // The loop, a point every metre or two (x and z count; y is ignored). The last point joins the
    // first: do not repeat the first point at the end.
    std::vector<Vector3> points;
    // Half the width of the track round the line, metres: how far a car may stand off it and still
    // be on the track.
    float halfWidth = 6.0f;

    // Worked out from `points` on Awake (and by Build()).
    std::vector<float> s;          // metres from the first point to each point
    std::vector<float> curvature;  // 1/m at each point, positive where the line turns right
    float length = 0;              // metres round the loop

    void Awake() override;
    // Works out the distances and the curvature again (after `points` changed).
    void Build();

    bool valid() const { return points.size() >= 3 && length > 0; }
    // `d` metres round the loop (any value: wrapped), and the unit direction the line runs there.
    Vector3 PointAt(float d) const;
    Vector3 DirectionAt(float d) const;
    // The curvature at `d` (1/m, positive to the right), between the two nearest points.
    float CurvatureAt(float d) const;
    // `d` wrapped into 0..length.
    float Wrap(float d) const;

    // The point of the line nearest to `position`, searched among the points from `hint - back` to
    // `hint + ahead` (indices round the loop; a negative hint searches the whole loop). Returns its
    // index; `along` is the distance round the loop of the nearest place on the segment after or
    // before it, `lateral` the metres to the right of the line (negative: left).
    int Project(const Vector3& position, int hint, int back, int ahead, float& along, float& lateral) const;

    // A car's distance travelled round the circuit, kept without wrapping: `distance` is where it
    // was, `along` where it now stands on the loop (0..lapLength). The step between them is taken
    // the short way round, so crossing the line forwards adds a lap and backing over it takes one.
    static float Advance(float distance, float along, float lapLength);
    // The step from `from` to `to` (both 0..lapLength round the loop) the short way round: forwards
    // positive, backwards negative, never more than half a lap either way.
    static float Step(float from, float to, float lapLength);
    // Where a car standing at `along` on the loop starts counting: the half of the loop behind the
    // line counts as before the start (negative), so a grid behind the line starts below 0.
    static float StartDistance(float along, float lapLength);
    // Laps finished with `distance` travelled (0 before the line).
    static int LapsDone(float distance, float lapLength);
};

// One car's standing, as the race orders the field.
struct RaceStanding {
    float distance = 0;     // metres travelled round the circuit (RaceLine::Advance)
    bool finished = false;  // crossed the line at the end of the last lap
    float finishTime = 0;   // seconds from the start to its finish (when finished)
};

// The field in race order: indices into `field`, first place first. Finished cars lead, in the order
// they finished; the others follow by distance travelled; a tie keeps the lower index first.
std::vector<int> RaceOrder(const std::vector<RaceStanding>& field);
// The 1-based place of car `index` in `field`.
int RacePlace(const std::vector<RaceStanding>& field, int index);

void registerRaceLineType();

}  // namespace oto
