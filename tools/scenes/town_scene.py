#!/usr/bin/env python3
"""Writes the two town districts' assets and a busy traffic scene of each, for the traffic tests,
benchmarks and pictures:

  assets/meshes/town/*, assets/materials/town/*, assets/prefabs/traffic/*   (tools/scenes/town.py)
  assets/scenes/town_traffic_0.json   "Free_0"'s district with its traffic running (BUSY cars)
  assets/scenes/town_traffic_1.json   "Free_1"'s district likewise

The career scenes ("Free_0", "Free_1") are assembled by make_scenes.py from the same town; these two
carry only the town, its traffic, the player's car parked at a kerb and a camera, so the traffic can
be watched and measured on its own: `build/otopark --scene scenes/town_traffic_0.json`.

  python3 tools/scenes/town_scene.py [--assets DIR]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import parking_world as pw  # noqa: E402
import town  # noqa: E402

BUSY = 36  # traffic cars
NOTE = "Written by tools/scenes/town_scene.py; edit the generator, not this file."
CAR_PREFAB = "prefabs/cars/car_0.json"
# Where the player's car waits in each district: a free kerb bay (by id) and the camera's eye.
PLAYER_SPOT = {0: "B2>A2:0", 1: "B2>C2:1"}


def scene(variant, car_exists):
    t = town.build_town(variant)
    spot = [s for s in t.kerb_spots if s.id == PLAYER_SPOT[variant]][0]
    assert not spot.taken, "the player's bay %s is taken" % spot.id
    objects = t.static_objects(zone_component=None)
    objects.append(t.traffic_object(active=True, cars=BUSY, seed=7))
    objects.append({"name": "Sun", "transform": {"rotation": [48, -35, 0]},
                    "components": [{"type": "Light", "lightType": "Directional", "color": "#FFF3DD",
                                    "intensity": 1.0, "shadows": True}]})
    if car_exists:
        objects.append({"prefab": CAR_PREFAB, "name": "Car_0 (1)",
                        "transform": {"position": [pw.num(spot.x), 0.08, pw.num(spot.z)],
                                      "rotation": [0, pw.num(spot.heading), 0]}})
    # The camera at a driver's eye in the lane beside the player's bay, looking along the road.
    fx, fz = pw.fwd(spot.heading)
    rx, rz = fz, -fx
    ex, ez = spot.x - rx * 2.9 - fx * 6.0, spot.z - rz * 2.9 - fz * 6.0
    objects.append({"name": "Main Camera", "tag": "MainCamera",
                    "transform": {"position": [pw.num(ex), 1.3, pw.num(ez)], "rotation": [4, pw.num(spot.heading), 0]},
                    "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 400},
                                   {"type": "AudioListener"}]})
    return {"name": "TownTraffic%d" % variant, "_note": NOTE,
            "settings": {"skyTopColor": "#3D7CC9", "skyHorizonColor": "#CFE3F2", "skyGroundColor": "#8C9094",
                         "fog": True, "fogColor": "#CFE3F2", "fogStartDistance": 120, "fogEndDistance": 480,
                         "sunDirection": [-0.45, -0.8, 0.4], "shadows": True, "shadowDistance": 80,
                         "shadowStrength": 0.55},
            "objects": objects}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    args = ap.parse_args()
    car_exists = os.path.exists(os.path.join(args.assets, CAR_PREFAB))
    for v in (0, 1):
        town.build_town(v).write_assets(args.assets)
        pw.write_json(os.path.join(args.assets, "scenes", "town_traffic_%d.json" % v), scene(v, car_exists))


if __name__ == "__main__":
    main()
