"""The course file and the map positions."""
from itertools import combinations
from math import dist
from xml.etree import ElementTree

from . import tables

COURSES = 71
HOLES_PER_COURSE = 18
# Course id: first hole id.
TOURNAMENTS = {1000005: 1000011, 1000006: 1000020, 1000007: 1000029}
TOURNAMENT_HOLES = 9
DAILY_COURSE, DAILY_HOLE = 2000001, 2000000
# The left edge of the course sign, by the side of the screen on which it stands.
SIGN_X = {"left": "50", "right": "640"}
# On a screen nearer to square the map shows more of its pins above the footer, and a smaller sign finds room among
# them; its number line still reads at 15 pixels on a screen 768 high.
NARROW_SIGN_SCALE = "0.8"
# Where a pin and its flag can be scrolled clear of the top bar and the footer.
PIN_XS, PIN_YS = range(100, 901), range(270, 1291)
PIN_SPACING = 110


def course_file(sources):
    regions = [words for words, _ in tables.rows(sources / "regions.txt")]
    courses = {}

    def add(course_id, name, first_hole, holes, region, **more):
        courses[f"course_{course_id}"] = {
            "id": course_id, "name": name, "firstHoleID": first_hole, "numHoles": holes, "mapType": region[0],
            "tournament": False, "soundFile": region[1], "backgroundFile": f"background_{region[0]}.jpg"} | more

    for index in range(COURSES):
        visit, place = divmod(index, len(regions))
        add(index + 1, regions[place][2 + visit], index * HOLES_PER_COURSE + 1, HOLES_PER_COURSE, regions[place])
    for course_id, first_hole in TOURNAMENTS.items():
        add(course_id, "TOURNAMENT", first_hole, TOURNAMENT_HOLES, regions[0], mapType="other", tournament=True)
    add(DAILY_COURSE, "DAILY", DAILY_HOLE, 1, regions[0], mapType="other")
    return courses


def pin_faults(pins):
    if len(pins) != HOLES_PER_COURSE:
        yield f"the trail has {len(pins)} pins"
    for x, y in pins:
        if x not in PIN_XS or y not in PIN_YS:
            yield f"the pin at {x},{y} is too near an edge"
    for first, second in combinations(pins, 2):
        if dist(first, second) < PIN_SPACING:
            yield f"the pins at {first} and {second} crowd each other"


def trail_of(scene):
    """The pins and the sign's side, as the trail of a region's scene gives them."""
    trail = ElementTree.parse(scene).find(".//{*}land-trail")
    pins = [tuple(map(int, word.split(","))) for word in trail.get("pins").split()]
    if faults := list(pin_faults(pins)):
        raise SystemExit("\n".join(f"{scene}: {fault}" for fault in faults))
    return [{"x": str(x), "y": str(y)} for x, y in pins], trail.get("sign")


def map_positions(sources):
    maps = []
    for (region, *_), _ in tables.rows(sources / "regions.txt"):
        pins, side = trail_of(sources.parent / f"art/regions/{region}.svg")
        sign = {"x": SIGN_X[side], "y": "1370", "scaleX": "1", "scaleY": "1"}
        narrow = sign | {"scaleX": NARROW_SIGN_SCALE, "scaleY": NARROW_SIGN_SCALE}
        maps.append({"course": region, "map_sign": narrow, "map_sign_wide": sign,
                     "holes": [{"number": str(number)} | pin for number, pin in enumerate(pins, 1)]})
    return {"maps": maps}
