/*
 * Describes the traffic enums, records and components to the registry, pairing a string name with
 * a member pointer for each listed field. It runs as one pass: enums first, then the plain
 * records, then the components. The registry is the only state it touches, and what is already in
 * it decides whether a call does anything.
 */
#include "game/traffic/traffic_types.h"

#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_density.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_network.h"
#include "game/traffic/traffic_spawner.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace oto {

void registerTrafficTypes() {
    Registry& r = Registry::get();
    // TrafficNetwork stands for the whole set: the rest is registered in the same pass, so finding
    // it means an earlier call came through here. If that registration is renamed, this test has
    // to follow, or a second call would register everything again.
    if (r.has("TrafficNetwork"))
        return;
    // No values are passed with the names, so position in the list is all that links a name to an
    // enumerator. Reordering the enum needs the same change here.
    r.enumeration<TrafficLaneKind>("TrafficLaneKind", {"Road", "Turn", "Bend", "Entry", "Ring", "Exit"});
    r.enumeration<SignalState>("SignalState", {"Green", "Amber", "Red"});
    // The compiler checks the member pointers but not the strings: renaming a member breaks the
    // build here, while a mistyped field name still compiles.
    r.record<TrafficLane>("TrafficLane")
        .field("name", &TrafficLane::name)
        .field("kind", &TrafficLane::kind)
        .field("points", &TrafficLane::points)
        .field("next", &TrafficLane::next)
        .field("speed", &TrafficLane::speed)
        .field("light", &TrafficLane::light)
        .field("approach", &TrafficLane::approach)
        .field("roundabout", &TrafficLane::roundabout)
        .field("mergeAt", &TrafficLane::mergeAt)
        .field("ringAt", &TrafficLane::ringAt);
    r.record<TrafficRoundabout>("TrafficRoundabout")
        .field("centre", &TrafficRoundabout::centre)
        .field("length", &TrafficRoundabout::length);
    r.record<TrafficLightApproach>("TrafficLightApproach")
        .field("lane", &TrafficLightApproach::lane)
        .field("red", &TrafficLightApproach::red)
        .field("amber", &TrafficLightApproach::amber)
        .field("green", &TrafficLightApproach::green)
        .field("zone", &TrafficLightApproach::zone);
    r.component<TrafficNetwork>("TrafficNetwork")
        .field("lanes", &TrafficNetwork::lanes)
        .field("roundabouts", &TrafficNetwork::roundabouts)
        .field("lights", &TrafficNetwork::lights);
    r.component<TrafficLight>("TrafficLight")
        .field("approaches", &TrafficLight::approaches)
        .field("greenSeconds", &TrafficLight::greenSeconds)
        .field("amberSeconds", &TrafficLight::amberSeconds)
        .field("allRedSeconds", &TrafficLight::allRedSeconds)
        .field("offsetSeconds", &TrafficLight::offsetSeconds)
        .field("clock", &TrafficLight::clock);
    r.component<TrafficDensity>("TrafficDensity")
        .field("cars", &TrafficDensity::cars)
        .field("seed", &TrafficDensity::seed)
        .field("lanes", &TrafficDensity::lanes);
    r.component<TrafficCar>("TrafficCar")
        .field("lane", &TrafficCar::lane)
        .field("s", &TrafficCar::s)
        .field("speed", &TrafficCar::speed)
        .field("stoppedFor", &TrafficCar::stoppedFor)
        .field("index", &TrafficCar::index);
    // Tuning values and the run-time members spawned and player are listed alike. kHalfLength and
    // kHalfWidth are static, so they have no member pointer to pass.
    r.component<TrafficSpawner>("TrafficSpawner")
        .field("network", &TrafficSpawner::network)
        .field("carTemplates", &TrafficSpawner::carTemplates)
        .field("cars", &TrafficSpawner::cars)
        .field("seed", &TrafficSpawner::seed)
        .field("minPlayerDistance", &TrafficSpawner::minPlayerDistance)
        .field("accel", &TrafficSpawner::accel)
        .field("comfortBrake", &TrafficSpawner::comfortBrake)
        .field("maxBrake", &TrafficSpawner::maxBrake)
        .field("amberBrake", &TrafficSpawner::amberBrake)
        .field("standstillGap", &TrafficSpawner::standstillGap)
        .field("sideMargin", &TrafficSpawner::sideMargin)
        .field("spawned", &TrafficSpawner::spawned)
        .field("player", &TrafficSpawner::player);
}

}  // namespace oto
