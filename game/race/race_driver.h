#pragma once
// A computer driver of a race car. It sits on a car with the game's own VehicleController (the same
// car physics as the player's) and writes the controller's four inputs every physics step, as the
// player's controls do through the input bridge:
//   - steering: towards a point on the racing line a little ahead, farther ahead at speed;
//   - speed: a speed for every point of the line from its bends (the sideways grip the driver dares)
//     and braking in time for the next bend; the driver's pace is its share of that;
//   - traffic: a car close ahead in its lane is passed on the side with more room, or followed;
//   - trouble: stuck against something, it backs off a little and drives on; off the track or
//     facing the wrong way for too long, it is put back on the line (the last resort).
// Its car carries a RaceProgress (where it is on the line); the race manager holds it on the grid
// (`hold`) until the start.
#include <vector>

#include "game/race/race_line.h"
#include "game/race/race_progress.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/component.h"

namespace oto {

enum class RaceDriverState { Held, Driving, Reversing, Finished };

class RaceDriver : public Component {
  public:
    // --- pace (each opponent has its own)
    float topSpeed = 28.0f;     // m/s the driver keeps to on the straights
    float cornerGrip = 6.0f;    // m/s² sideways it dares in a bend (a bend of radius r: sqrt(grip * r))
    float brakeDecel = 6.0f;    // m/s² it plans to brake at before a bend
    float cruiseSpeed = 12.0f;  // m/s after the finish (its slow-down lap)
    // --- steering
    float lookAhead = 5.0f;          // m ahead of the car's place on the line it steers to, plus
    float lookAheadPerSpeed = 0.4f;  // s: this many seconds of travel more
    float steerGain = 1.5f;          // steer input per unit of the angle to the target over full lock
    float laneOffset = 0.0f;         // m right of the line the driver keeps to when the way is clear
    float maxOffset = 3.0f;          // m off the line it moves at most to pass
    float laneChangeSpeed = 2.0f;    // m/s sideways it moves between lanes
    // --- traffic
    float avoidRange = 16.0f;  // m ahead along the line within which a car counts as in the way
    float carWidth = 2.4f;     // m: a car closer than this sideways is in the lane
    float followGap = 8.0f;    // m: closer than this behind a slower car, it keeps to that car's speed
    float passSeconds = 2.5f;  // s it keeps to its passing lane once it picked one
    // --- trouble
    float stuckSpeed = 1.0f;      // m/s: slower than this while trying to drive is stuck
    float stuckSeconds = 1.5f;    // s stuck before it backs off
    float reverseSeconds = 1.4f;  // s it backs off for
    float offTrack = 9.0f;        // m off the line that is off the track
    float resetSeconds = 7.0f;    // s in trouble (stuck, off the track, the wrong way) before a reset
    float clearance = 6.0f;       // m: the reset waits while another car stands this near the spot

    // Held on the grid until the race starts: brakes on, no gas.
    bool hold = true;

    // --- run-time state
    RaceDriverState state = RaceDriverState::Held;
    Ref<VehicleController> vehicle;
    Ref<RaceProgress> progress;
    Ref<RaceLine> line;
    std::vector<float> speeds;  // the driver's speed at every point of the line, m/s
    float targetSpeed = 0;      // m/s wanted now
    float lateral = 0;          // m right of the line it steers to now
    float lateralTarget = 0;    // m right of the line it is moving to
    float passFor = 0;          // s left in the passing lane
    float stuckFor = 0;         // s stuck in a row
    float reverseFor = 0;       // s backed off so far
    float troubleFor = 0;       // s in trouble
    int recoveries = 0;         // times it backed off
    int resets = 0;             // times it was put back on the line

    void Start() override;
    void FixedUpdate() override;

    // The speed of every point of the line for this driver's pace (run at start).
    void BuildSpeeds();
    // This driver's speed at `along` metres round the loop.
    float SpeedAt(float along) const;
    // The steer input (-1..1) that points the car at `target`.
    float SteerTowards(const Vector3& target) const;

  private:
    void drive(VehicleController& vc, RaceProgress& me, const RaceLine& l, float dt);
    void traffic(RaceProgress& me, float speedNow, float dt);
    bool spotTaken(const RaceProgress& me, const RaceLine& l) const;
    std::vector<Ref<RaceProgress>> m_field;  // the other cars of the race
};

void registerRaceDriverType();

}  // namespace oto
