/*
 * Sets up a course and moves its single marker along the points. Awake publishes the time limit
 * and point count in statics, and Start puts marker and car in place. From then on the marker's
 * trigger raises point::point_number and calls NextPoint, which uses that number as the index of
 * the next point.
 */
#include "game/missions/checkpoint.h"

#include "game/missions/add_time.h"
#include "game/missions/checkpoint_pace.h"
#include "game/missions/checkpoint_point.h"
#include "game/missions/checkpoint_showcase.h"
#include "game/missions/timer_for_mission.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace oto {

// The statics are filled here rather than in Start, so they are ready before the Start of
// components woken with this one.
void Checkpoint::Awake() {
    time = levelTime;
    car = GameObject::Find("Car_0 (1)");
    cp_total = int(pt.size());
}

// Placed once at start and once more at the end of the first frame, so the start holds whatever
// else moved the car in between.
void Checkpoint::Start() {
    PlaceAtStart();
    StartCoroutine(PlaceAgainAtEndOfFrame());
}

Coroutine Checkpoint::PlaceAgainAtEndOfFrame() {
    co_await EndOfFrame{};
    PlaceAtStart();
}

void Checkpoint::PlaceAtStart() {
    current_point = GameObject::FindWithTag("cp");
    // A course without points has nothing to show: the manager counts it as finished at once.
    if (!pt.empty())
        MoveMarkerTo(0);
    // The car is moved only when both it and its start object exist; the count below is reset
    // either way.
    GameObject* c = car.get();
    GameObject* start = carPos.get();
    if (c && start)
        c->transform()->setPositionAndRotation(start->transform()->position(),
                                               start->transform()->rotation());
    cp_point = 0;
}

// Expects point_number to be raised already. With three points, the first pass makes it 1 and the
// marker goes to pt[1]; the third makes it 3, which wraps to pt[0].
void Checkpoint::NextPoint() {
    if (point::point_number >= int(pt.size())) {
        // The last point has just been passed: the marker goes back to the first.
        MoveMarkerTo(0);
        point::point_number = 0;
    } else if (point::point_number >= 0) {
        MoveMarkerTo(size_t(point::point_number));
    }
    // Counts on past the wrap, so after the last of three points cp_point is 3 and equals cp_total
    // while point_number is back at 0.
    cp_point += 1;
}

// An index past the end, an empty entry or a missing marker leaves everything where it is.
void Checkpoint::MoveMarkerTo(size_t index) {
    GameObject* marker = current_point.get();
    GameObject* at = index < pt.size() ? pt[index].get() : nullptr;
    if (marker && at)
        marker->transform()->setPositionAndRotation(at->transform()->position(), at->transform()->rotation());
}

void registerCheckpointTypes() {
    Registry& r = Registry::get();
    // The one name stands for the whole group, as all of these types are registered together.
    if (r.has("Checkpoint"))
        return;
    r.component<Checkpoint>("Checkpoint")
        .field("pt", &Checkpoint::pt)
        .field("current_point", &Checkpoint::current_point)
        .field("levelTime", &Checkpoint::levelTime)
        .field("carPos", &Checkpoint::carPos)
        .field("car", &Checkpoint::car)
        .method("NextPoint", &Checkpoint::NextPoint);
    r.component<point>("point").field("cp", &point::cp).field("next", &point::next);
    r.component<AddTime>("AddTime")
        .field("pos", &AddTime::pos)
        .field("timeBar", &AddTime::timeBar)
        .field("rnd", &AddTime::rnd)
        .field("rnd2", &AddTime::rnd2)
        .field("next", &AddTime::next);
    r.component<TimerForMission>("TimerForMission")
        .field("time", &TimerForMission::time)
        .field("timerText", &TimerForMission::timerText);
    r.component<CheckpointPace>("CheckpointPace").field("maxSpeedForward", &CheckpointPace::maxSpeedForward);
    r.component<CheckpointShowcase>("CheckpointShowcase").field("title", &CheckpointShowcase::title);
    r.addStatic("Checkpoint.time", &Checkpoint::time);
    r.addStatic("Checkpoint.cp_point", &Checkpoint::cp_point);
    r.addStatic("Checkpoint.cp_total", &Checkpoint::cp_total);
    r.addStatic("point.point_number", &point::point_number);
}

}  // namespace oto
