"""The settings of every hole: hand-made or planned, then tuned."""
import json
import random

from . import courses, tables

LAST_HOLE = courses.COURSES * courses.HOLES_PER_COURSE
LAST_EARLY_HOLE = 72

# The share of games that a hole should let a plain player win: early on, and by the last hole.
AIMS = {"lesson": (0.98, 0.98), "easy": (0.92, 0.8), "medium": (0.8, 0.6), "hard": (0.65, 0.42)}
# The rhythm of a planned course. A hard hole is always followed by an easy one.
WAVE = "easy medium medium hard easy medium easy medium hard easy medium medium hard easy medium easy medium hard".split()
# The least and the most effort, over all of a hole's tableaux. More would need a pile too large to pay a bonus.
EFFORT = {"easy": (18, 29), "medium": (26, 35), "hard": (31, 37)}
CARDS_FOR_FLAWLESS = 62

OBJECTIVES = """clearTab clearTab clearTab clearTab streak streak streak getScore getScore getScore drawLimit drawLimit
    onlyRedCards onlyBlackCards alternateRedBlack onlyDiamonds onlyHearts onlyClubs onlySpades onlyFaceCards noDiamonds
    noHearts noClubs noSpades noFaceCard ascending descending noRedCards noBlackCards enterFlawless enterVave enterPelmo
    noMistakes""".split()
NEVER_EASY = {"onlyDiamonds", "onlyHearts", "onlyClubs", "onlySpades", "enterPelmo"}
# A percentage of the two-star score.
SCORE_TARGET = 90

CALM = ["plain", "plain", "open", "open", "peek", "flipped", "helper"]
VARIATIONS = {
    "easy": CALM + ["water", "sand"],
    "medium": CALM + ["water", "lake", "sand", "dunes", "rough"],
    "hard": ["plain", "flipped", "lake", "dunes", "rough", "thicket", "marsh", "links"],
}
CRABGRASS_HOLE = 325

# In the order of a hole's weights.
POWERUPS = ["antihazard", "bullseye", "defuser", "flipside", "joker", "megas", "shuffle", "xray"]
DROP_PERCENT = {"lesson": 60, "easy": 40, "medium": 50, "hard": 70}


def pick(chance, choices):
    """Only random() gives the same numbers in every version of Python."""
    return choices[int(chance.random() * len(choices))]


def plan(hole_id, difficulty, library, shapes, before):
    """An objective and layout names, repeating no objective or shape of the holes just before."""
    chance = random.Random(hole_id)
    barred = {objective for objective, _ in before[-3:]} | (NEVER_EASY if difficulty == "easy" else set())
    recent_shapes = {name.split("/")[0] for _, names in before[-8:] for name in names}
    objective = pick(chance, [kind for kind in OBJECTIVES if kind not in barred])
    fewest_cards = CARDS_FOR_FLAWLESS if objective in ("enterFlawless", "enterPelmo") else 0
    least, most = EFFORT["medium" if fewest_cards and difficulty == "easy" else difficulty]

    variations = VARIATIONS[difficulty]
    if CRABGRASS_HOLE < hole_id <= LAST_HOLE and difficulty != "easy":
        variations = variations + ["crabgrass", "weeds"]
    if objective in ("enterVave", "enterPelmo"):
        variations = ["open"]

    fresh = [shape for shape in shapes if shape not in recent_shapes]
    while True:
        chosen = [pick(chance, fresh) for _ in range(pick(chance, [2, 3]))]
        names = [f"{shape}/{pick(chance, variations)}" for shape in chosen]
        cards = sum(len(library[name].slots) for name in names)
        effort = sum(library[name].shape.effort for name in names)
        if len(set(chosen)) == len(chosen) and cards >= fewest_cards and least <= effort <= most:
            return objective, names


def powerups(hole_id, difficulty, layouts, unlocks):
    """The hole that introduces a power-up always drops it; any other drops those that the player knows."""
    if hole_id in unlocks.values():
        return {"powerup_probs": [int(unlocks[name] == hole_id) for name in POWERUPS], "powerup_drop": 100}
    weights = {name: 3 * (unlocks[name] < min(hole_id, LAST_HOLE)) for name in POWERUPS}
    weights["megas"] //= 3
    if not any(layout.has_hazards() for layout in layouts):
        weights["antihazard"] = 0
    if not any(weights.values()):
        return {}
    return {"powerup_probs": list(weights.values()), "powerup_drop": DROP_PERCENT[difficulty]}


def aim(hole_id, difficulty):
    early, late = AIMS[difficulty]
    progress = max(0, hole_id - LAST_EARLY_HOLE) / LAST_HOLE if hole_id <= LAST_HOLE else 0
    return round(early + (late - early) * progress**0.5, 2)


def places():
    """Every hole id, with its place in its course from 0."""
    yield from ((index + 1, index % courses.HOLES_PER_COURSE) for index in range(LAST_HOLE))
    for first in courses.TOURNAMENTS.values():
        yield from ((first + place, place) for place in range(courses.TOURNAMENT_HOLES))
    yield courses.DAILY_HOLE, 0


def build(library, sources, more=()):
    """`more` holds hand-made rows, as (words, options), that take the place of the file's rows of their ids."""
    rows = list(tables.rows(sources / "holes.txt")) + list(more)
    hand_made = {int(words[0]): (words[1:], options) for words, options in rows}
    tuning = {int(words[0]): [int(word) for word in words[1:6]] for words, _ in tables.rows(sources / "tuning.txt")}
    items = json.loads((sources / "../data/premium_items.json").read_text())["premium_items"]
    unlocks = {item["name"]: item["min_holeid"] for item in items if item["name"] in POWERUPS}
    shapes = [name.split("/")[0] for name in library if name.endswith("/plain")]

    holes, before = [], []
    for hole_id, place in places():
        if hole_id in hand_made:
            (difficulty, objective, *names), options = hand_made[hole_id]
        else:
            difficulty, options = WAVE[place], {}
            objective, names = plan(hole_id, difficulty, library, shapes, before)
        before.append((objective, names))
        layouts = [library.get(name) or library[name if "/" in name else name + "/plain"] for name in names]

        hole = {"id": hole_id, "layouts": [layout.id for layout in layouts], "challenge": objective,
                "aim": aim(hole_id, difficulty)} | powerups(hole_id, difficulty, layouts, unlocks)
        if hole_id in tuning:
            hole["draw_pile_count"], hole["challenge_param"], *hole["star_criteria"] = tuning[hole_id]
        if objective == "getScore":
            hole["challenge_param"] = SCORE_TARGET
        if "tutorial" in options:
            hole["tutorial"] = options["tutorial"].replace("_", " ")
        holes.append(hole)
    return holes
