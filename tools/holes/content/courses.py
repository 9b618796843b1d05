"""The course file and the map positions."""
from . import tables

COURSES = 71
HOLES_PER_COURSE = 18
# Course id: first hole id.
TOURNAMENTS = {1000005: 1000011, 1000006: 1000020, 1000007: 1000029}
TOURNAMENT_HOLES = 9
DAILY_COURSE, DAILY_HOLE = 2000001, 2000000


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


def map_positions(sources):
    places = {words[0]: [dict(zip("xy", word.split(","))) for word in words[1:]]
              for words, _ in tables.rows(sources / "pins.txt")}
    maps = []
    for (region, *_), _ in tables.rows(sources / "regions.txt"):
        sign, *pins = places.get(region) or places["any"]
        sign = sign | {"scaleX": "1", "scaleY": "1"}
        maps.append({"course": region, "map_sign": sign, "map_sign_wide": sign,
                     "holes": [{"number": str(number)} | pin for number, pin in enumerate(pins, 1)]})
    return {"maps": maps}
