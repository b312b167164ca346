#pragma once
// On every car of a race (the player's and the computer drivers'): where the car is on the racing
// line, metres travelled round the circuit, and whether it has finished. It tracks its own car every
// physics step; the race manager reads the field from these and orders it.
#include <string>

#include "game/race/race_line.h"
#include "platform/core/component.h"
#include "platform/physics/rigidbody.h"

namespace oto {

class RaceProgress : public Component {
  public:
    Ref<RaceLine> line;  // the circuit's line; the scene's only RaceLine when none is set
    // Points of the line searched behind and ahead of the last nearest one each step: a car moves a
    // metre or less per step, so the search never jumps to another part of the circuit.
    int searchBack = 8;
    int searchAhead = 16;

    // Run-time state.
    float distance = 0;  // metres round the circuit since the start line (negative on the grid)
    float along = 0;     // metres round the loop, 0..length
    float lateral = 0;   // metres right of the line (negative: left)
    int nearest = -1;    // index of the nearest line point
    bool finished = false;
    float finishTime = 0;  // seconds from the start to the finish
    int place = 0;         // 1-based, written by the race manager
    // Metres round the loop where the car was last on the track (within the line's half width and
    // a little): a car that left the track goes back into the race there.
    float safeAlong = 0;
    // The most a step may add to `distance` beyond the car's own travel, m: a car that cuts across
    // the infield gains only the ground it covers, not the circuit it skipped.
    float slack = 0.3f;
    // Who drives the car on the result panel: the text key of its name ("race.you" on the player's
    // car, the rival's colour on the others) and the colour of its paint beside it.
    std::string nameKey;
    Color colour = Color::white();

    void Start() override;
    void FixedUpdate() override;
    // Tracks the car's position now (a step's worth of the search window).
    void Track();
    // Looks for the car on the whole loop again (after it was put somewhere else).
    void Relocate();
    // Puts the car on the line `back` metres behind where it was last on the track, facing the way
    // the race runs, at rest (a car stuck or off the track goes back into the race here). The
    // distance travelled goes back with it.
    void PutOnLine(float back, float lateralOffset = 0);

    int LapsDone() const;
    float LapLength() const;
};

void registerRaceProgressType();

}  // namespace oto
