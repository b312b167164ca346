#!/usr/bin/env python3
"""The open maps' layout (tools/scenes/open_maps.py).

Stdlib only: python3 tests/content/open_maps/test_open_maps.py
"""
import math
import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))

import open_maps as om  # noqa: E402
import town  # noqa: E402

CAR_HALF_W, CAR_HALF_L = 0.95, 2.15  # m: the player's car's footprint round its origin


def fwd(h):
    return math.sin(math.radians(h)), math.cos(math.radians(h))


def solids(towns, groups=("Buildings", "Posts", "ParkedCars", "Trees", "Furniture", "Signals", "Island")):
    """Every box a car can hit on the free map, as world (x0, x1, z0, z1)."""
    out = []
    for d, t in towns:
        ox, oz = d["at"]
        for g in groups:
            for (cx, cy, cz), (sx, sy, sz) in t.w.colliders.get(g, []):
                out.append((cx + ox - sx / 2, cx + ox + sx / 2, cz + oz - sz / 2, cz + oz + sz / 2, g))
    for w in (om.roadside(), om.lot_cars()):
        for cols in w.colliders.values():
            for (cx, cy, cz), (sx, sy, sz) in cols:
                out.append((cx - sx / 2, cx + sx / 2, cz - sz / 2, cz + sz / 2, "open map"))
    return out


def hits(boxes, x, z, margin=0.0):
    return [b for b in boxes if b[0] - margin <= x <= b[1] + margin and b[2] - margin <= z <= b[3] + margin]


class OpenMapLayoutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.towns = om.districts_cached()
        cls.boxes = solids(cls.towns)

    def test_spawn_points_stand_on_a_lane_facing_along_it_with_road_ahead(self):
        self.assertEqual(len(om.SPAWNS), 4)
        for i, (x, z, h) in enumerate(om.SPAWNS):
            fx, fz = fwd(h)
            rx, rz = fz, -fx
            # The car's footprint and 25 m ahead of it are carriageway, and nothing stands there.
            for ahead in [a * 0.5 for a in range(-int(CAR_HALF_L * 2), 2 * 25)]:
                for across in (-CAR_HALF_W, 0.0, CAR_HALF_W):
                    px, pz = x + fx * ahead + rx * across, z + fz * ahead + rz * across
                    self.assertTrue(om.on_road(px, pz, self.towns), "spawn %d: (%.1f, %.1f) off the road" % (i, px, pz))
                    self.assertEqual(hits(self.boxes, px, pz, 0.3), [], "spawn %d: blocked at %.1f m" % (i, ahead))
            # In the right-hand lane: the road's centre line is on the car's left, a lane's width off.
            lx, lz = x - rx * town.LANE_OFF, z - rz * town.LANE_OFF
            on_centre = any(abs((lz if z0 == z1 else lx) - (z0 if z0 == z1 else x0)) < 0.01
                            for x0, z0, x1, z1 in om.ROADS) or self._on_town_centre_line(lx, lz)
            self.assertTrue(on_centre, "spawn %d is not in a right-hand lane" % i)
        self.assertEqual([h for _, _, h in om.SPAWNS], [0.0, 0.0, 0.0, -90.0])

    def _on_town_centre_line(self, x, z):
        for d, t in self.towns:
            ox, oz = d["at"]
            if any(abs(x - ox - xs) < 0.01 for xs in t.d["xs"]) or any(abs(z - oz - zs) < 0.01 for zs in t.d["zs"]):
                return True
        return False

    def test_open_roads_reach_the_towns_through_clear_gates(self):
        joined = 0
        for x0, z0, x1, z1 in om.ROADS:
            horizontal = z0 == z1
            n = int(math.hypot(x1 - x0, z1 - z0) / 0.5)
            for k in range(n + 1):
                px, pz = x0 + (x1 - x0) * k / n, z0 + (z1 - z0) * k / n
                for across in (-town.HALF + 1.0, 0.0, town.HALF - 1.0):
                    qx, qz = (px, pz + across) if horizontal else (px + across, pz)
                    self.assertEqual(hits(self.boxes, qx, qz), [], "road %s blocked at (%.1f, %.1f)" %
                                     ((x0, z0, x1, z1), qx, qz))
            # An end that is not a turning place nor on another open road meets a town's ring road.
            for ex, ez in ((x0, z0), (x1, z1)):
                if any(math.hypot(ex - cx, ez - cz) < 1 for cx, cz in om.TURNING):
                    continue
                bx, bz = (ex + (1.0 if ex < x1 else -1.0), ez) if horizontal else (ex, ez + (1.0 if ez < z1 else -1.0))
                step = (-1.0 if ex < x1 else 1.0, 0.0) if horizontal else (0.0, -1.0 if ez < z1 else 1.0)
                outside = (ex + step[0], ez + step[1])
                met = om.on_road(*outside, self.towns) or om.on_open_road(*outside)
                self.assertTrue(met, "road end (%.1f, %.1f) leads nowhere" % (ex, ez))
                joined += 1
        self.assertGreaterEqual(joined, 4, "the gates' roads")

    def test_every_district_gate_has_its_road(self):
        for d, t in self.towns:
            ox, oz = d["at"]
            xs, zs = t.d["xs"], t.d["zs"]
            for side, at in d["gates"]:
                # The gate's middle, just outside the ring road's kerb.
                gx, gz = {"N": (at, zs[-1] + town.HALF + 1), "S": (at, zs[0] - town.HALF - 1),
                          "E": (xs[-1] + town.HALF + 1, at), "W": (xs[0] - town.HALF - 1, at)}[side]
                self.assertTrue(om.on_open_road(gx + ox, gz + oz), "%s gate %s %s has no road" % (t.name, side, at))

    def test_the_gates_change_nothing_but_the_gates(self):
        # The career towns themselves (no gates) keep every building; a gated copy loses only those in
        # its openings.
        for d, t in self.towns:
            plain = town.build_town(d["variant"])
            self.assertEqual(plain.gates, ())
            a = plain.w.colliders.get("Buildings", [])
            b = t.w.colliders.get("Buildings", [])
            self.assertLess(len(b), len(a))
            self.assertGreater(len(b), len(a) - 12, "only the buildings in the gates go")

    def test_the_car_park_can_be_driven_into(self):
        lx, lz, sx, sz = om.LOT
        # From the east road's end up the gap in the rows to the far aisle.
        for z in [lz - sz / 2 + k * 0.5 for k in range(int(sz / 0.5) - 10)]:
            for across in (-2.0, 0.0, 2.0):
                self.assertEqual(hits(self.boxes, om.EAST_X + across, z, 0.3), [], "lot blocked at z %.1f" % z)
        self.assertGreaterEqual(len(om.lot_bays()), 60)
        self.assertLess(len(om.lot_cars().colliders["Cars"]), len(om.lot_bays()) / 2, "most bays free")


if __name__ == "__main__":
    unittest.main()
