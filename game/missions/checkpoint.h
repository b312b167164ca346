#pragma once
// A checkpoint run: the course's points in driving order, the one marker (tag "cp") that waits on the
// next of them, and the level's time. The marker (checkpoint_point.h) counts the car through it and
// asks the course to move it on; the checkpoint manager watches the count and the clock.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace oto {

class Checkpoint : public Component {
  public:
    std::vector<Ref<GameObject>> pt;  // the course's points, in driving order
    Ref<GameObject> current_point;    // the marker, found by its tag "cp"
    int levelTime = 90;               // seconds allowed for the run
    Ref<GameObject> carPos;           // where and which way the car starts
    Ref<GameObject> car;              // the player's car, "Car_0 (1)"

    // The running course's time limit (seconds), points passed and points in all; every course
    // sets them again when it is made and when it starts.
    static inline int time = 90;
    static inline int cp_point = 0;
    static inline int cp_total = 0;

    void Awake() override;
    void Start() override;
    // The marker moves to the next point (back to the first after the last) and one more point counts.
    void NextPoint();

  private:
    // The marker on the first point, the car on its start, no point passed yet.
    void PlaceAtStart();
    Coroutine PlaceAgainAtEndOfFrame();
    // Puts the marker on point `index`, turned the way the point faces (so a gate stands across
    // its lane).
    void MoveMarkerTo(size_t index);
};

// Registers Checkpoint, point, AddTime, TimerForMission and the checkpoint statics; safe to call
// more than once.
void registerCheckpointTypes();

}  // namespace oto
