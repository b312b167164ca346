#!/usr/bin/env python3
"""The committed scenes, level templates and car are what their generators write today.

Each test runs one generator into a temporary folder and compares every file it writes, byte for
byte, with the file under assets/; a difference names the file and the program to run. In the
folders a generator owns alone, a committed file it no longer writes is reported as left over.

  tools/scenes/make_scenes.py   scenes, build list, the parking area and its 40 level templates, the
                                career lessons
  tools/car/make_car.py         the player's car, its meshes and materials, the driver figures
  tools/scenes/town_scene.py    the town's two districts, their traffic cars and traffic scenes

Stdlib only: python3 tests/content/generators/test_generators.py [SceneGeneratorTest|CarGeneratorTest]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def files_under(folder):
    """Paths of every file under folder, relative to it, with '/' separators."""
    out = []
    for here, _, names in os.walk(folder):
        for name in names:
            out.append(os.path.relpath(os.path.join(here, name), folder).replace(os.sep, "/"))
    return sorted(out)


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


class GeneratorCase(unittest.TestCase):
    TOOL = None  # path under tools/
    OWNED = ()  # folders under assets/ that only this generator writes
    INPUTS = ()  # committed files the generator reads from its output folder
    MUST_WRITE = ()  # a few files it must always write

    def regenerate(self, out):
        for rel in self.INPUTS:
            os.makedirs(os.path.dirname(os.path.join(out, rel)), exist_ok=True)
            shutil.copyfile(os.path.join(ASSETS, rel), os.path.join(out, rel))
        done = subprocess.run([sys.executable, os.path.join(ROOT, self.TOOL), "--assets", out],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.assertEqual(done.returncode, 0, "%s failed:\n%s" % (self.TOOL, done.stderr))
        self.assertEqual(done.stderr, "", "%s complained:\n%s" % (self.TOOL, done.stderr))
        return [rel for rel in files_under(out) if rel not in self.INPUTS]

    def check(self):
        with tempfile.TemporaryDirectory() as out:
            made = self.regenerate(out)
            for rel in self.MUST_WRITE:
                self.assertTrue(rel in made, "%s no longer writes assets/%s" % (self.TOOL, rel))
            stale = "assets out of date: run %s and commit what it writes" % self.TOOL
            for rel in made:
                with self.subTest(rel):
                    committed = os.path.join(ASSETS, rel)
                    self.assertTrue(os.path.isfile(committed), "assets/%s is not committed (%s)" % (rel, stale))
                    self.assertTrue(same_bytes(os.path.join(out, rel), committed),
                                    "assets/%s differs (%s)" % (rel, stale))
            for folder in self.OWNED:
                for rel in files_under(os.path.join(ASSETS, folder)):
                    rel = folder + "/" + rel
                    with self.subTest(rel):
                        self.assertTrue(rel in made, "assets/%s is left over: %s no longer writes it" % (rel, self.TOOL))


class SceneGeneratorTest(GeneratorCase):
    TOOL = "tools/scenes/make_scenes.py"
    OWNED = ("prefabs/levels/parking", "meshes/props/parking_levels", "prefabs/levels/career",
             "meshes/props/career_lessons", "meshes/props/career_town", "meshes/open_maps",
             "materials/open_maps", "prefabs/race", "materials/race")
    # The Parking scene places the car when its prefab is there, as it is in the shipped assets.
    INPUTS = ("prefabs/cars/car_0.json",)
    MUST_WRITE = ("build.json", "scenes/menu.json", "scenes/parking.json", "scenes/parking_select.json",
                  "prefabs/levels/parking/level_01.json", "prefabs/levels/parking/level_40.json")

    def test_the_generator_writes_the_committed_files(self):
        self.check()


class TownGeneratorTest(GeneratorCase):
    TOOL = "tools/scenes/town_scene.py"
    OWNED = ("meshes/town", "materials/town", "prefabs/traffic")
    INPUTS = ("prefabs/cars/car_0.json",)
    MUST_WRITE = ("scenes/town_traffic_0.json", "scenes/town_traffic_1.json", "prefabs/traffic/car_red.json")

    def test_the_generator_writes_the_committed_files(self):
        self.check()


class CarGeneratorTest(GeneratorCase):
    TOOL = "tools/car/make_car.py"
    OWNED = ("meshes/cars", "materials/cars", "prefabs/drivers", "textures/covers", "textures/garage")
    MUST_WRITE = ("prefabs/cars/car_0.json", "prefabs/drivers/drivers.json")

    def test_the_generator_writes_the_committed_files(self):
        self.check()


if __name__ == "__main__":
    unittest.main()
