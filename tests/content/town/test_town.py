#!/usr/bin/env python3
"""The town's layout API that career lessons are placed with (tools/scenes/town.py): routes join up
and turn as asked, every light approach has its stop line and red-light zone just past it, bays sit
in the parking strips and the car park, and the traffic object's lanes match the layout.

Stdlib only: python3 tests/content/town/test_town.py
"""
import math
import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))

import town  # noqa: E402


def heading_gap(a, b):
    return abs((a - b + 180) % 360 - 180)


class TownLayoutTest(unittest.TestCase):
    def setUp(self):
        self.towns = [town.build_town(0), town.build_town(1)]

    def test_the_two_districts_differ(self):
        a, b = ({(j.x, j.z, j.kind) for j in t.junctions.values()} for t in self.towns)
        self.assertNotEqual(a, b)
        for t in self.towns:
            kinds = [j.kind for j in t.junctions.values()]
            self.assertEqual(kinds.count("roundabout"), 1, t.name)
            self.assertGreaterEqual(kinds.count("lights"), 4, t.name)

    def test_routes_join_up_and_turn_as_asked(self):
        # (district, start lane, turns, the heading of the last lane)
        cases = [
            (0, "A2>B2", ["straight"], 90),
            (0, "A2>B2", ["left"], 0),
            (0, "A2>B2", ["right"], 180),
            (0, "B2>C2", ["right"], 180),  # the roundabout's first exit
            (0, "B2>C2", ["straight"], 90),
            (0, "B2>C2", ["left"], 0),
            (1, "B1>B2", ["straight", "left"], 270),  # through B2, then the roundabout's third exit
            (1, "A2>B2", ["left", "straight"], 0),
        ]
        for v, start, turns, final in cases:
            with self.subTest(district=v, start=start, turns=turns):
                t = self.towns[v]
                r = t.route(start, turns)
                self.assertEqual([x.turn for x in r.turns], turns)
                for (a, _, _), (b, _, _) in zip(r.steps, r.steps[1:]):
                    ea = t.pose(a, t.length(a))
                    sb = t.pose(b, 0)
                    self.assertLess(math.hypot(ea[0] - sb[0], ea[1] - sb[1]), 0.05, "%s -> %s" % (a, b))
                    self.assertIn(b, t.lanes[a].next)
                last = r.steps[-1][0]
                self.assertEqual(t.lanes[last].kind, "road")
                self.assertLess(heading_gap(t.pose(last, 1)[2], final), 1)
                # Each turn's (lane, s) is the line before its junction.
                for turn in r.turns:
                    self.assertEqual(turn.s, t.length(turn.lane))
                self.assertAlmostEqual(r.length, sum(b - a for _, a, b in r.steps))

    def test_a_turn_that_is_not_there_is_refused(self):
        with self.assertRaises(ValueError):
            self.towns[0].route("A1>A2", ["left"])  # A2 has no road to the west
        with self.assertRaises(ValueError):
            self.towns[0].route("A2>B2", ["backwards"])

    def test_every_light_approach_has_a_stop_line_and_a_zone_just_past_it(self):
        for t in self.towns:
            for j in t.junctions.values():
                if j.kind != "lights":
                    continue
                for came, lane in j.approaches.items():
                    with self.subTest(district=t.name, junction=j.name, approach=came):
                        self.assertEqual(t.stop_lines[(j.name, came)], (lane, t.length(lane)))
                        cx, cy, cz, sx, sy, sz = t.red_light_zones[(j.name, came)]
                        x, z, h = t.pose(lane, t.length(lane))
                        # The zone starts at the stop line and covers the approach lane there.
                        ahead = (cx - x) * math.sin(math.radians(h)) + (cz - z) * math.cos(math.radians(h))
                        self.assertGreater(ahead, 0.5)
                        self.assertLess(ahead, 3.5)
                        self.assertTrue(abs(cx - x) <= sx / 2 + 1.5 and abs(cz - z) <= sz / 2 + 1.5)
                        self.assertGreater(sy, 1.5)

    def test_bays_are_in_the_parking_strips_and_the_car_park(self):
        for t in self.towns:
            for s in t.kerb_spots:
                x, z, h = t.pose(s.lane, 0)
                side = (s.x - x) * math.cos(math.radians(h)) - (s.z - z) * math.sin(math.radians(h))
                self.assertAlmostEqual(side, town.LANE_W / 2 + town.STRIP_W / 2, places=3, msg=s.id)
                self.assertLess(heading_gap(s.heading, h), 0.5, s.id)
            self.assertTrue(any(not s.taken for s in t.kerb_spots))
            self.assertTrue(t.lot_bays and any(not s.taken for s in t.lot_bays), t.name)
            for s in t.lot_bays:
                cx, cz, sx, sz, _ = t.lots[s.lot]
                self.assertLessEqual(abs(s.x - cx), sx / 2, s.id)
                self.assertLessEqual(abs(s.z - cz), sz / 2, s.id)

    def test_the_traffic_object_carries_the_layouts_lanes(self):
        for t in self.towns:
            obj = t.traffic_object()
            self.assertEqual(obj["name"], "Traffic")
            self.assertFalse(obj["active"], "only career play switches the traffic on")
            net = obj["components"][0]
            self.assertEqual(net["type"], "TrafficNetwork")
            names = [lane["name"] for lane in net["lanes"]]
            self.assertEqual(sorted(names), sorted(t.lanes))
            for lane in net["lanes"]:
                self.assertEqual([names[i] for i in lane["next"]], t.lanes[lane["name"]].next)
            town_root = t.static_objects()[0]
            lights = [c for c in town_root["children"] if c["name"] == "Lights"][0]["children"]
            self.assertEqual(len(lights), len(net["lights"]))
            for light in lights:
                for a in light["components"][0]["approaches"]:
                    self.assertTrue(a["zone"].startswith("Town/RedLightZones/"))
                    self.assertEqual(net["lanes"][a["lane"]]["light"], net["lights"].index("Town/Lights/" + light["name"]))


if __name__ == "__main__":
    unittest.main()
