#!/usr/bin/env python3
"""The country that tools/bake/sides.py writes beside each map: a shore under a cliff goes on as the map draws it, a
cableway is held up beyond the map as on it, and woods that the map plants in groves stand in groves beside it."""
import math
import random
import re
import sys
import unittest
from pathlib import Path
from xml.etree import ElementTree

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools/bake"))
import sides  # noqa: E402

REGIONS = ROOT / "assets/art/regions"


def written(name):
    """The props and strokes of a region's sides as the generator writes them."""
    text = sides.side_file(REGIONS / f"{name}.svg")
    symbol = re.search(r'<symbol id="sideland_\w+">(.*?)</symbol>', text, re.S).group(1)
    return [ElementTree.fromstring(line.strip()) for line in symbol.splitlines() if line.strip()]


def beside(point, reach=0):
    return point[0] < -reach or point[0] > sides.MAP_WIDTH + reach


class Shore(unittest.TestCase):
    # An island across the whole picture, leaving it over its top and coming back in at 600 on the left and 700 on
    # the right, with a bulge past each side that turns back.
    ISLAND = "M-60 -40C300 -160 700 -160 1080 -40S1120 500 1080 600S900 760 700 760S100 760 -40 600S-200 100 -60 -40Z"

    def outline(self, d):
        return [point for sub in sides.parse_path(d) for point in sides.flatten(sub, 48)]

    def test_a_shape_across_the_picture_goes_on_as_a_band_and_keeps_its_outline_inside(self):
        [sub] = sides.parse_path(self.ISLAND)
        carried = sides.across(sub, "fixture")
        self.assertIsNotNone(carried)
        new = sides.flatten(carried, 48)
        for side, far in ((-1, -sides.FAR), (1, sides.MAP_WIDTH + sides.FAR)):
            reach = [p for p in new if (p[0] - far) * side >= -0.5]
            self.assertTrue(reach, f"the band ends short of the far edge on side {side}")
            # Its shore there is where the band left the picture, give or take the wander.
            leaves = [y for x, y in sides.flatten(sub, 200) if abs(x - (0 if side < 0 else 1024)) < 2 and y > 0]
            shore = max(y for _, y in reach)
            self.assertLess(abs(shore - max(leaves)), sides.SHORE_WANDER * 2 + 1, f"side {side}")
        # Inside the picture the outline is the map's own.
        for point in (p for p in sides.flatten(sub, 200) if 1 < p[0] < 1023 and p[1] > 0):
            self.assertLess(sides.distance_to(new, point), 1.5, f"the outline moved at {point}")

    def test_shapes_that_turn_back_or_cross_one_side_only_are_left_alone(self):
        for d in ("M900 200C1100 180 1100 500 900 480Z",             # turns back beyond the right edge
                  "M-60 -40H600C620 300 200 600 -60 500Z",            # crosses the left side only
                  "M-60 300C300 200 700 200 1080 300V700H-60Z"):      # within the picture's height: a band as it is
            [sub] = sides.parse_path(d)
            self.assertIsNone(sides.across(sub, "fixture"), d)

    def test_the_tropical_cliff_stands_over_a_beach_beside_the_map(self):
        elements = written("tropical")
        island = [e for e in elements if e.tag == "tropical-island" and "-780" in e.get("d")]
        ground = [e for e in elements if e.tag == "land-ground" and e.get("d") and "-780" in e.get("d")]
        cliff = next(e for e in elements if e.tag == "land-cliff" and "-780" in e.get("d"))
        self.assertEqual(len(island), 1, "no shore beside the map")
        self.assertEqual(len(ground), 1, "no land under the cliff beside the map")
        sand = self.outline(island[0].get("d"))
        grass = self.outline(ground[0].get("d"))
        rock = self.outline(cliff.get("d"))
        for x in (-600, -300, 1300, 1650):
            face = max(y for px, y in rock if abs(px - x) < 30) + float(cliff.get("drop"))
            beach = max(y for px, y in sand if abs(px - x) < 30)
            land = max(y for px, y in grass if abs(px - x) < 30)
            self.assertGreater(land, face + 20, f"the cliff's face reaches the shore at {x}")
            self.assertGreater(beach, land + 20, f"no sand between the land and the sea at {x}")


class Cableway(unittest.TestCase):
    def test_the_cable_beside_the_map_is_held_up_at_the_maps_spacing(self):
        elements = written("alps")
        holder, height, car = sides.CABLES["alps"]
        [cable] = [e for e in elements if e.tag == "path"]
        line = [p for sub in sides.parse_path(cable.get("d")) for p in sides.flatten(sub)]
        tops = sorted((x, y - height * sides.scale_of(e)) for e in elements if e.get("href") == holder
                      for x, y in [sides.place_of(e)])
        spacing = 630
        new = [top for top in tops if beside(top)]
        self.assertTrue(new, "no pylon beside the map")
        for top in tops:
            self.assertLess(sides.along(line, top), 1, f"a pylon at {top} holds no cable")
        # Where the cable runs through the picture beside the map, no span is longer than the map's.
        inside = sorted(x for x, y in line if y > 40)
        supports = [x for x, _ in tops]
        for x in inside:
            if beside((x, 0), 30):
                self.assertLess(min(abs(x - s) for s in supports), spacing, f"the cable hangs free at {x}")
        cars = [sides.place_of(e) for e in elements if e.get("href") == car and beside(sides.place_of(e))]
        for at in cars:
            self.assertLess(sides.along(line, at), 1, f"a car at {at} hangs off the cable")


class Woods(unittest.TestCase):
    @staticmethod
    def trees(name):
        elements = written(name)
        region, _, props, *_ = sides.build(REGIONS / f"{name}.svg")
        kinds, _ = sides.filler(region, props)
        return [sides.place_of(e) for e in elements
                if e.get("href") in kinds and sides.tree_like(e.get("href")) and beside(sides.place_of(e), 20)]

    def test_woods_that_the_map_groups_stand_in_groves_with_clearings(self):
        for name in sides.GROVES:
            with self.subTest(region=name):
                trees = self.trees(name)
                self.assertGreater(len(trees), 40)
                near = [min(math.dist(a, b) for b in trees if b is not a) for a in trees]
                # In a grove a tree stands by its neighbour; an even scatter leaves each one apart.
                self.assertGreater(sum(d < 62 for d in near) / len(near), 0.6)
                # And between the groves lie clearings: open ground that a grove could take.
                open_cells = 0
                for cx in range(-680, -40, 80):
                    for cy in range(80, 1400, 80):
                        if all(math.dist((cx, cy), t) > 110 for t in trees):
                            open_cells += 1
                self.assertGreater(open_cells, 5)

    def test_a_map_that_spreads_its_trees_has_them_spread_beside_it(self):
        trees = self.trees("route66")
        near = [min(math.dist(a, b) for b in trees if b is not a) for a in trees]
        self.assertLess(sum(d < 62 for d in near) / len(near), 0.2)


if __name__ == "__main__":
    unittest.main()
