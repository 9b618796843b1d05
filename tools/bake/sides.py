#!/usr/bin/env python3
"""Writes the country beyond each region's map: assets/art/regions/sides/TYPE.svg, from the region's own map clip.

A wide screen shows the land to the left and right of the map's picture. Drawn here in the map's own units, it is the
map's terrain as it stands, the bands of ground and cliff that leave its edges carried on to the sides' far edges,
the props that stand across its edges kept where they are so that they come out whole, and the region's own filler
scattered over the rest: no pins, none of its landmarks, and no trail but one that leaves through a side. The clip `sides_TYPE` lays the right side out
first and the left one beside it, so that the two edges that meet the map are the texture's outer ones, and
`sidesnear_TYPE` and `sidesmiddle_TYPE` do the same with the strips next to the map.

    tools/bake/sides.py assets            writes the files
    tools/bake/sides.py assets --check    fails when a written file is not what the regions give
"""
import argparse
import math
import random
import re
import sys
from pathlib import Path
from xml.etree import ElementTree

# How far each side reaches from the map's edge, in map units: a 32:9 screen shows 675 of them.
SIDE = 720
# The strips of it next to the map that a screen of 16:9 (82 units) or of 21:9 (280 units) shows, in pictures of
# their own.
NEAR = 85
MIDDLE = 300
MAP_WIDTH, MAP_HEIGHT = 1024, 1460
# The extended bands end beyond the sides' far edges.
FAR = SIDE + 60
SVG = "{http://www.w3.org/2000/svg}"
# A vertex on or beyond the picture's edge.
EDGE = 0.5
# Props that stand at least this near an edge are the region's filler.
EDGE_STRIP = 130
# Props that belong to the course, not to the country around it.
COURSE_THINGS = ("putting-green", "bunker", "flag", "gopher", "bridge", "fence", "sign",
                 # and creatures, relics and things of the water, which would draw the eye there
                 "duck", "goat", "column", "stela", "brazier", "tiki", "starfish", "iceberg", "floe")
# A mountain range goes on beyond the map, behind its country: the peaks' feet, and scales, in the sides.
RANGES = {"alps": ("#peak", [(-250, 220, .9), (-500, 240, 1), (-730, 210, .85),
                             (1270, 230, .95), (1520, 205, .85), (1770, 235, 1)])}
# What floats on the open water of a region whose map is an island in the sea, a few to each side.
SEA = {"arctic": (("#floe", .6, .9), ("#iceberg", .5, .8)), "tropical": (("#boulder-slate", .45, .6),)}
SEA_PROPS = 6
# Filler that stands in rows, as windbreaks do, rather than scattered: its rows' heights and the step along them.
ROWS = {"holland": ("#poplar", (96, 124, 520, 548, 900, 928, 1290, 1318), 68)}
# A cableway's cable, a plain stroke among the props that leaves the picture: what holds it up, how far above its foot
# the cable runs over it, and what hangs from it. Beside the map it runs on straight, held up at the map's own spacing.
CABLES = {"alps": ("#pylon", 100, "#gondola")}
# The regions whose maps stand their trees in groves, with clearings between. There, trees stand in groves of this
# many, each this many reaches from the one it stands beside and no nearer to any.
GROVES = ("alps", "emerald", "forest", "japan", "maya", "skeeters")
GROVE = (3, 8)
GROVE_STEP = (0.7, 0.95)
GROVE_ROOM = 0.6
# How far a shore carried on beside the map strays from the height at which it leaves the picture.
SHORE_WANDER = 26
# Filler keeps this far from the map, so that nothing of it is cut where the side meets the picture.
CLEARANCE = 8


def tag(element):
    return element.tag.removeprefix(SVG)


# Paths: subpaths of absolute segments ("L", [p]), ("C", [c1, c2, p]), ("Q", [c, p]).
TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


class Unsupported(Exception):
    pass


def parse_path(d):
    tokens = TOKEN.findall(d)
    subpaths, position, start, command, index = [], (0.0, 0.0), (0.0, 0.0), None, 0
    last_control = None

    def number():
        nonlocal index
        value = float(tokens[index])
        index += 1
        return value

    while index < len(tokens):
        if tokens[index].isalpha():
            command = tokens[index]
            index += 1
            if command in "Zz":
                subpaths[-1]["closed"] = True
                position, last_control = start, None
                continue
        elif command is None:
            raise Unsupported(d)
        relative = command.islower()
        kind = command.upper()
        base = position if relative else (0.0, 0.0)

        def point():
            x, y = number(), number()
            return (x + base[0], y + base[1])

        if kind == "M":
            position = start = point()
            subpaths.append({"start": position, "segments": [], "closed": False})
            command = "l" if relative else "L"
            last_control = None
        elif kind == "L":
            position = point()
            subpaths[-1]["segments"].append(("L", [position]))
            last_control = None
        elif kind == "H":
            position = (number() + (position[0] if relative else 0), position[1])
            subpaths[-1]["segments"].append(("L", [position]))
            last_control = None
        elif kind == "V":
            position = (position[0], number() + (position[1] if relative else 0))
            subpaths[-1]["segments"].append(("L", [position]))
            last_control = None
        elif kind in "CS":
            if kind == "C":
                c1 = point()
            else:
                c1 = reflect(last_control, position) if last_control and last_control[0] == "C" else position
            c2, end = point(), point()
            subpaths[-1]["segments"].append(("C", [c1, c2, end]))
            position, last_control = end, ("C", c2)
        elif kind in "QT":
            if kind == "Q":
                c = point()
            else:
                c = reflect(last_control, position) if last_control and last_control[0] == "Q" else position
            end = point()
            subpaths[-1]["segments"].append(("Q", [c, end]))
            position, last_control = end, ("Q", c)
        else:
            raise Unsupported(d)
    return subpaths


def reflect(control, about):
    return (2 * about[0] - control[1][0], 2 * about[1] - control[1][1])


def number_text(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write_path(subpaths):
    out = []
    for sub in subpaths:
        out.append("M" + " ".join(number_text(v) for v in sub["start"]))
        for kind, points in sub["segments"]:
            out.append(kind + " ".join(number_text(v) for p in points for v in p))
        if sub["closed"]:
            out.append("Z")
    return "".join(out)


def flatten(sub, steps=12):
    points, position = [sub["start"]], sub["start"]
    for kind, pts in sub["segments"]:
        if kind == "L":
            points.append(pts[0])
        else:
            for i in range(1, steps + 1):
                t = i / steps
                if kind == "C":
                    p = cubic(position, *pts, t)
                else:
                    p = quadratic(position, *pts, t)
                points.append(p)
        position = pts[-1]
    return points


def cubic(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d for a, b, c, d in zip(p0, p1, p2, p3))


def quadratic(p0, p1, p2, t):
    u = 1 - t
    return tuple(u * u * a + 2 * u * t * b + t * t * c for a, b, c in zip(p0, p1, p2))


def inside(polygon, point):
    x, y = point
    result = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def distance_to(polygon, point):
    best = math.inf
    for a, b in zip(polygon, polygon[1:] + polygon[:1]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = dx * dx + dy * dy
        t = 0 if length == 0 else max(0, min(1, ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / length))
        best = min(best, math.hypot(point[0] - a[0] - t * dx, point[1] - a[1] - t * dy))
    return best


# Carrying a band on.

def outside_left(p):
    return p[0] <= EDGE


def outside_right(p):
    return p[0] >= MAP_WIDTH - EDGE


def off_picture(p):
    return outside_left(p) or outside_right(p) or p[1] <= EDGE or p[1] >= MAP_HEIGHT - EDGE


def tangent_out(at, toward):
    """The unit direction in which a curve leaves `at`, when its neighbouring control point is `toward`."""
    dx, dy = at[0] - toward[0], at[1] - toward[1]
    length = math.hypot(dx, dy)
    return (dx / length, dy / length) if length > 1e-6 else None


def run_outward(start, direction, side, low, high, rng):
    """Cubic segments from `start` to beyond the far edge of a side (-1 left, 1 right), leaving along `direction`."""
    far = -FAR if side < 0 else MAP_WIDTH + FAR
    if direction is None or direction[0] * side < 0.2:
        direction = (side * 1.0, 0.0)
    segments, position, y = [], start, start[1]
    while (position[0] - far) * side < 0:
        step = rng.uniform(150, 230)
        x = position[0] + side * step
        if (x - far) * side > -80:
            x = far
        y = min(high, max(low, y + rng.uniform(-22, 22)))
        reach = abs(x - position[0]) / 3
        c1 = (position[0] + direction[0] * reach, position[1] + direction[1] * reach)
        c1 = (c1[0], min(high, max(low, c1[1])))
        c2 = (x - side * reach, y)
        segments.append(("C", [c1, c2, (x, y)]))
        position, direction = (x, y), (side * 1.0, 0.0)
    return segments


def reversed_run(segments, start):
    """The same curves walked from their far end back to `start`."""
    points = [start] + [pts[-1] for _, pts in segments]
    back = []
    for index in range(len(segments) - 1, -1, -1):
        c1, c2, _ = segments[index][1]
        back.append(("C", [c2, c1, points[index]]))
    return back


def extend(sub, rng):
    """Carries a band that leaves the picture on to the sides, or gives None when it does not leave as a band does."""
    segments = sub["segments"]
    if not segments:
        return None
    start = sub["start"]
    ends = [start] + [pts[-1] for _, pts in segments]
    left = outside_left(start)
    # The band's outline runs from its start to the first vertex beyond the right edge, or to the first off the
    # picture after it has been inside; the rest of a closed band closes it in straight lines off the picture.
    last = None
    for index in range(1, len(ends)):
        if outside_right(ends[index]) or (off_picture(ends[index]) and index > 1):
            last = index
            break
    if last is None:
        return None
    right = outside_right(ends[last])
    if not left and not right:
        return None
    closing = segments[last:]
    if sub["closed"] and any(kind != "L" or not off_picture(pts[0]) for kind, pts in closing):
        return None
    if not sub["closed"] and closing:
        return None
    outline = ends[: last + 1]
    low, high = min(y for _, y in outline), max(y for _, y in outline)
    if sub["closed"]:
        # The side of the picture on which the band closes: above it, or below it.
        beyond = [pts[0][1] for _, pts in closing] + [start[1]]
        above = [y for y in beyond if y <= EDGE]
        cap = min(above) if above else max(beyond)
    new = list(segments[:last])
    end = ends[last]
    kind, pts = segments[last - 1]
    if right:
        leave = tangent_out(end, pts[-2]) if kind != "L" else tangent_out(end, ends[last - 1])
        run = run_outward(end, leave, 1, low, high, rng)
        new.extend(run)
        end = run[-1][1][-1]
    first_kind, first_pts = segments[0]
    enter = tangent_out(start, first_pts[0]) if first_kind != "L" else tangent_out(start, ends[1])
    if sub["closed"]:
        new.append(("L", [(end[0], cap)]))
        if left:
            new.append(("L", [(-FAR, cap)]))
            run = run_outward(start, enter, -1, low, high, rng)
            far = run[-1][1][-1]
            new.append(("L", [far]))
            new.extend(reversed_run(run, start))
        else:
            new.append(("L", [(start[0], cap)]))
        return {"start": start, "segments": new, "closed": True}
    if left:
        run = run_outward(start, enter, -1, low, high, rng)
        back = reversed_run(run, start)
        return {"start": run[-1][1][-1], "segments": back + new, "closed": False}
    return {"start": start, "segments": new, "closed": False}


def stretch(sub):
    """A band of straight edges, such as a canal: its vertices beyond an edge move to the sides' far edges."""
    def moved(p):
        if outside_left(p):
            return (-FAR, p[1])
        if outside_right(p):
            return (MAP_WIDTH + FAR, p[1])
        return p

    position = sub["start"]
    for kind, pts in sub["segments"]:
        if kind != "L" and (off_picture(position) or off_picture(pts[-1])):
            if outside_left(position) or outside_right(position) or outside_left(pts[-1]) or outside_right(pts[-1]):
                return None
        if kind == "L" and (outside_left(position) != outside_left(pts[0]) or
                            outside_right(position) != outside_right(pts[0])) and position[1] != pts[0][1]:
            return None
        position = pts[-1]
    return {"start": moved(sub["start"]),
            "segments": [(kind, [moved(p) for p in pts]) for kind, pts in sub["segments"]],
            "closed": sub["closed"]}


def leaves_picture(sub):
    points = [sub["start"]] + [pts[-1] for _, pts in sub["segments"]]
    return any(outside_left(p) for p in points) or any(outside_right(p) for p in points)


# A shape that lies across the whole picture.

def as_cubics(sub):
    """The outline as cubic pieces (start, control, control, end), closed by a straight one when it is closed."""
    pieces, position = [], sub["start"]
    for kind, pts in sub["segments"]:
        if kind == "L":
            pieces.append(line_piece(position, pts[0]))
        elif kind == "Q":
            c, end = pts
            pieces.append((position, lerp(position, c, 2 / 3), lerp(end, c, 2 / 3), end))
        else:
            pieces.append((position, *pts))
        position = pts[-1]
    if sub["closed"] and math.dist(position, sub["start"]) > 1e-6:
        pieces.append(line_piece(position, sub["start"]))
    return pieces


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def line_piece(a, b):
    return (a, lerp(a, b, 1 / 3), lerp(a, b, 2 / 3), b)


def split_piece(piece, t):
    p0, p1, p2, p3 = piece
    a, b, c = lerp(p0, p1, t), lerp(p1, p2, t), lerp(p2, p3, t)
    d, e = lerp(a, b, t), lerp(b, c, t)
    f = lerp(d, e, t)
    return (p0, a, d, f), (f, e, c, p3)


def heading(piece, t):
    """The unit direction in which a piece runs at t."""
    p0, p1, p2, p3 = piece
    u = 1 - t
    dx, dy = (3 * (u * u * (b - a) + 2 * u * t * (c - b) + t * t * (d - c)) for a, b, c, d in zip(p0, p1, p2, p3))
    length = math.hypot(dx, dy)
    return (dx / length, dy / length) if length > 1e-9 else None


def crossings(pieces, x):
    """Where the outline crosses the line at x: (index of the piece, t, point, whether it runs out past the line)."""
    found = []
    for index, piece in enumerate(pieces):
        steps = 64
        previous = cubic(*piece, 0)[0] - x
        for step in range(1, steps + 1):
            now = cubic(*piece, step / steps)[0] - x
            if (previous < 0) != (now < 0):
                low, high = (step - 1) / steps, step / steps
                for _ in range(40):
                    middle = (low + high) / 2
                    if (cubic(*piece, middle)[0] - x < 0) == (previous < 0):
                        low = middle
                    else:
                        high = middle
                t = (low + high) / 2
                found.append((index, t, cubic(*piece, t), previous < 0))
            previous = now
    return found


def stretch_of(pieces, start, end):
    """The outline's own pieces from one crossing to the next, walked forward and round its end if need be."""
    (first, t0), (last, t1) = start[:2], end[:2]
    if first == last and t1 > t0:
        _, rest = split_piece(pieces[first], t0)
        return [split_piece(rest, (t1 - t0) / (1 - t0))[0]]
    out = [split_piece(pieces[first], t0)[1]]
    index = (first + 1) % len(pieces)
    while index != last:
        out.append(pieces[index])
        index = (index + 1) % len(pieces)
    out.append(split_piece(pieces[last], t1)[0])
    return out


def across(sub, name):
    """A closed shape that reaches past both sides and over the picture's top or foot, as the land under an island's
    cliff does with its shore: beyond each side its outline goes on to the far edge at about the height where it
    leaves, as a band, rather than turning back. Shapes laid over one another in this way keep their distance, since
    each side's shore wanders alike for all of them. None for any other shape."""
    if not sub["closed"]:
        return None
    pieces = as_cubics(sub)
    events = []
    for side, x in ((-1, 0.0), (1, float(MAP_WIDTH))):
        found = crossings(pieces, x)
        # Off the picture above or below it, and once within its height: the edge of a band.
        beyond = [each for each in found if off_top_or_foot(each[2])]
        if len(found) != 2 or len(beyond) != 1:
            return None
        for index, t, point, rising in found:
            outward = rising if side > 0 else not rising
            events.append((index + t, index, t, point, side, outward, off_top_or_foot(point)))
    events.sort()
    while not events[0][5]:
        events.append(events.pop(0))
    out = []
    for number in range(0, 4, 2):
        leave, enter = events[number], events[number + 1]
        following = events[(number + 2) % 4]
        side = leave[4]
        if enter[4] != side or enter[5]:
            return None
        far = -FAR if side < 0 else MAP_WIDTH + FAR
        rng = random.Random(f"{name} shore {side}")
        if leave[6]:
            # Over the top or foot to the far edge, down to the shore's end there and along the shore back.
            shore = enter[3]
            toward = heading(pieces[enter[1]], enter[2])
            run = run_outward(shore, toward and (-toward[0], -toward[1]), side, shore[1] - SHORE_WANDER,
                              shore[1] + SHORE_WANDER, rng)
            out += [line_piece(leave[3], (far, leave[3][1])), line_piece((far, leave[3][1]), run[-1][1][-1])]
            out += [(d, c, b, a) for a, b, c, d in reversed(run_pieces(shore, run))]
        else:
            shore = leave[3]
            run = run_pieces(shore, run_outward(shore, heading(pieces[leave[1]], leave[2]), side,
                                                shore[1] - SHORE_WANDER, shore[1] + SHORE_WANDER, rng))
            out += run + [line_piece(run[-1][3], (far, enter[3][1])), line_piece((far, enter[3][1]), enter[3])]
        out += stretch_of(pieces, enter[1:3], following[1:3])
    return {"start": out[0][0], "segments": [("C", list(piece[1:])) for piece in out], "closed": True}


def run_pieces(start, run):
    pieces, position = [], start
    for _, (c1, c2, end) in run:
        pieces.append((position, c1, c2, end))
        position = end
    return pieces


def off_top_or_foot(point):
    return point[1] <= EDGE or point[1] >= MAP_HEIGHT - EDGE


def carry_on(d, rng, name=""):
    """The path with each of its bands that leave the picture carried on to the sides' far edges."""
    try:
        subpaths = parse_path(d)
    except Unsupported:
        return d
    result, changed = [], False
    for sub in subpaths:
        carried = (stretch(sub) or extend(sub, rng) or across(sub, name)) if leaves_picture(sub) else None
        result.append(carried or sub)
        changed |= carried is not None
    return write_path(result) if changed else d


def trail_out(element, rng):
    """The trail where it leaves the picture through a side, carried on there; None for one that stays inside.

    Its marks are dashes counted from its start, so a start beyond an edge is carried on in a straight line of whole
    dashes, and the marks inside the picture stay where they are."""
    try:
        [sub] = parse_path(element.get("d"))
    except (Unsupported, ValueError):
        return None
    ends = [sub["start"]] + [pts[-1] for _, pts in sub["segments"]]
    first, last = sub["start"], ends[-1]
    if not any(outside_left(p) or outside_right(p) for p in (first, last)):
        return None
    segments = list(sub["segments"])
    if outside_left(last) or outside_right(last):
        kind, pts = segments[-1]
        side = -1 if outside_left(last) else 1
        leave = tangent_out(last, pts[-2] if kind != "L" else ends[-2])
        segments += run_outward(last, leave, side, -math.inf, math.inf, rng)
    start = first
    if outside_left(first) or outside_right(first):
        side = -1 if outside_left(first) else 1
        kind, pts = segments[0]
        direction = tangent_out(first, pts[0] if kind != "L" else ends[1])
        if direction is None or direction[0] * side < 0.2:
            direction = (side * 1.0, 0.0)
        dashes = [float(v) for v in (element.get("dashes") or "0 18").split()]
        period = sum(dashes) * (1 if len(dashes) % 2 == 0 else 2)
        reach = (MAP_WIDTH + FAR - first[0]) if side > 0 else (first[0] + FAR)
        length = math.ceil(reach / abs(direction[0]) / period) * period
        start = (first[0] + direction[0] * length, first[1] + direction[1] * length)
        segments.insert(0, ("L", [first]))
    copy = ElementTree.fromstring(ElementTree.tostring(element))
    copy.set("d", write_path([{"start": start, "segments": segments, "closed": False}]))
    return copy


# Reading a region.

class Region:
    def __init__(self, path):
        self.name = path.stem
        self.root = ElementTree.parse(path).getroot()
        self.map = next(e for e in self.root.iter() if e.get("id") == f"map_{self.name}")
        self.pieces = {}
        for source in (self.root, ElementTree.parse(path.parent / "shared/terrain.svg").getroot()):
            for piece in source.iter(f"{SVG}piece"):
                self.pieces[piece.get("name")] = piece

    def cliff_drop(self, element):
        """The drop of a cliff, or of a piece that draws one; None for anything else."""
        name = tag(element)
        if name == "land-cliff":
            return float(element.get("drop", self.pieces["land-cliff"].get("drop")))
        piece = self.pieces.get(name)
        if piece is not None and any(tag(child) == "land-cliff" for child in piece):
            return float(element.get("drop", piece.get("drop", "56")))
        return None


def attribute_number(element, name, default=0.0):
    value = element.get(name)
    try:
        return float(value) if value is not None else default
    except ValueError:
        return default


def place_of(element):
    words = (element.get("at") or "0 0").split()
    return float(words[0]), float(words[1]) if len(words) > 1 else 0.0


def scale_of(element):
    words = (element.get("scale") or "1").split()
    return abs(float(words[0]))


def reach_of(href, scale):
    small = any(word in href for word in ("bush", "boulder", "flower", "fern", "reeds", "shamrock", "tulip", "cactus",
                                         "rock", "stone", "grass", "lily"))
    return (48 if small else 76) * scale


def build(path):
    region = Region(path)
    rng = random.Random(region.name)
    terrain, props, shade = [], [], "spruce"
    water, land, faces, roads = [], [], [], []
    on_sea = False
    seen_trail = False
    for element in region.map:
        name = tag(element)
        if name == "land-trail":
            seen_trail = True
            if (road := trail_out(element, rng)) is not None:
                terrain.append(road)
                roads.append((flatten(parse_path(road.get("d"))[0]), attribute_number(element, "thick", 36) / 2 + 34))
            continue
        if name == "land-shade":
            shade = element.get("color", "spruce")
            continue
        copy = ElementTree.fromstring(ElementTree.tostring(element))
        if name == "land-ground" and copy.get("d") is None:
            copy.set("d", f"M{-FAR} 0H{MAP_WIDTH + FAR}V{MAP_HEIGHT}H{-FAR}Z")
        elif name == "rect" and attribute_number(copy, "width") >= MAP_WIDTH and attribute_number(copy, "x") <= 0:
            copy.set("x", str(-FAR))
            copy.set("width", str(MAP_WIDTH + 2 * FAR))
            on_sea = on_sea or not seen_trail and len(terrain) < 2
        elif name == "path" and seen_trail and region.name in CABLES:
            pass
        elif copy.get("d") is not None and name != "use":
            copy.set("d", carry_on(copy.get("d"), rng, region.name))
        drop = region.cliff_drop(element)
        if copy.get("d") is not None:
            try:
                outlines = [flatten(sub) for sub in parse_path(copy.get("d"))]
            except Unsupported:
                outlines = []
            if name == "land-water":
                water.extend(outlines)
            elif drop is not None or name in ("land-ground",) or (name in region.pieces and name != "land-green"):
                land.extend(outlines)
                if drop is not None:
                    faces.extend((outline, drop) for outline in outlines)
        if seen_trail:
            props.append(copy)
        else:
            terrain.append(copy)
    return region, terrain, props, shade, water, land if on_sea else None, faces, roads


def filler(region, props):
    """The props of the map's edges that stand there often, with the scales that they are drawn at."""
    counts, near = {}, {}
    for prop in props:
        href = prop.get("href")
        if tag(prop) != "use" or not href:
            continue
        counts[href] = counts.get(href, 0) + 1
        x, _ = place_of(prop)
        if x < EDGE_STRIP or x > MAP_WIDTH - EDGE_STRIP:
            near.setdefault(href, []).append(scale_of(prop))
    kinds = {href: scales for href, scales in near.items() if counts[href] >= 3 and not any(word in href for word in COURSE_THINGS)}
    strip = sum(len(scales) for scales in kinds.values())
    return kinds, strip / (2 * EDGE_STRIP * MAP_HEIGHT)


def along(polyline, point):
    """The distance from a point to an open line."""
    return distance_to(polyline + polyline[-2:0:-1], point)


def standing_room(point, reach, water, land, faces, roads=()):
    if any(along(line, point) < half for line, half in roads):
        return False
    if any(inside(outline, point) or distance_to(outline, point) < 26 for outline in water):
        return False
    if land is not None and not any(inside(outline, point) and distance_to(outline, point) > 30 for outline in land):
        return False
    for outline, drop in faces:
        if inside(outline, point):
            if distance_to(outline, point) < 16:
                return False
            continue
        for lift in range(0, int(drop) + 40, 6):
            if inside(outline, (point[0], point[1] - lift)):
                return False
    return True


def tree_like(href):
    return reach_of(href, 1) > 60


def scatter(region, kinds, density, water, land, faces, roads):
    """The filler beside the map, spread evenly, as the maps spread theirs where they do not group their trees."""
    rng = random.Random(region.name + " filler")
    hrefs = sorted(kinds)
    weights = [len(kinds[href]) for href in hrefs]
    placed = []
    wanted = density * SIDE * MAP_HEIGHT
    cell = math.sqrt(SIDE * MAP_HEIGHT / max(wanted, 1))
    for side in (-1, 1):
        rows = int(MAP_HEIGHT / cell) + 1
        columns = int(SIDE / cell) + 1
        for row in range(rows):
            for column in range(columns):
                href = rng.choices(hrefs, weights)[0]
                scale = rng.choice(kinds[href]) * rng.uniform(0.92, 1.06)
                reach = reach_of(href, scale)
                distance = (column + rng.uniform(0.1, 0.9)) * cell
                y = (row + rng.uniform(0.1, 0.9)) * cell
                x = -distance if side < 0 else MAP_WIDTH + distance
                if distance < reach + CLEARANCE or distance > SIDE + reach or y > MAP_HEIGHT + 60:
                    continue
                if not standing_room((x, y), reach, water, land, faces, roads):
                    continue
                use = ElementTree.Element("use", {"href": href, "at": f"{number_text(x)} {number_text(y)}"})
                flip = -1 if rng.random() < 0.4 else 1
                use.set("scale", number_text(scale) if flip > 0 else f"{number_text(-scale)} {number_text(scale)}")
                placed.append(use)
    return placed


def plant(region, kinds, density, water, land, faces, roads, clear=()):
    """The filler beside the map of a region whose woods stand in groves: its trees in groves, with clearings between
    them as the map leaves, and the small things scattered over the rest; as many of each, in all, as stand near the
    map's edges. Nothing stands within the room of a point of `clear`."""
    rng = random.Random(region.name + " filler")
    trees = sorted(href for href in kinds if tree_like(href))
    small = sorted(href for href in kinds if not tree_like(href))
    total = sum(len(scales) for scales in kinds.values())
    share = sum(len(kinds[href]) for href in trees) / max(1, total)
    wanted = density * SIDE * MAP_HEIGHT
    placed = []
    for side in (-1, 1):
        standing = []

        def fits(point, reach, spacing):
            distance = abs(point[0] - (0 if side < 0 else MAP_WIDTH))
            if distance < reach + CLEARANCE or distance > SIDE + reach or point[1] > MAP_HEIGHT + 60:
                return False
            if any(math.dist(point, other) < spacing * max(reach, other_reach) for other, other_reach in standing):
                return False
            if any(math.dist(point, at) < room + reach for at, room in clear):
                return False
            return standing_room(point, reach, water, land, faces, roads)

        def put(href, point, scale, reach):
            use = ElementTree.Element("use", {"href": href, "at": f"{number_text(point[0])} {number_text(point[1])}"})
            flip = -1 if rng.random() < 0.4 else 1
            use.set("scale", number_text(scale) if flip > 0 else f"{number_text(-scale)} {number_text(scale)}")
            placed.append(use)
            standing.append((point, reach))

        if trees:
            count = wanted * share
            groves = max(1, round(count / (sum(GROVE) / 2)))
            cell = math.sqrt(SIDE * MAP_HEIGHT / groves)
            weights = [len(kinds[href]) for href in trees]
            for row in range(int(MAP_HEIGHT / cell) + 1):
                for column in range(int(SIDE / cell) + 1):
                    centre = ((column + rng.uniform(0.15, 0.85)) * cell, (row + rng.uniform(0.15, 0.85)) * cell)
                    centre = (-centre[0] if side < 0 else MAP_WIDTH + centre[0], centre[1])
                    # Most of a grove is of one kind, as the maps plant them.
                    main = rng.choices(trees, weights)[0]
                    grove = []
                    for _ in range(rng.randint(*GROVE)):
                        href = main if rng.random() < 0.65 else rng.choices(trees, weights)[0]
                        scale = rng.choice(kinds[href]) * rng.uniform(0.92, 1.06)
                        reach = reach_of(href, scale)
                        for _ in range(12):
                            if grove:
                                beside, beside_reach = rng.choice(grove)
                                turn = rng.uniform(0, 2 * math.pi)
                                step = rng.uniform(*GROVE_STEP) * max(reach, beside_reach)
                                point = (beside[0] + math.cos(turn) * step, beside[1] + math.sin(turn) * step * 0.8)
                            else:
                                point = centre
                            if fits(point, reach, GROVE_ROOM):
                                put(href, point, scale, reach)
                                grove.append((point, reach))
                                break
                            if not grove:
                                break
        if small:
            count = wanted * (1 - share)
            cell = math.sqrt(SIDE * MAP_HEIGHT / max(count, 1))
            weights = [len(kinds[href]) for href in small]
            for row in range(int(MAP_HEIGHT / cell) + 1):
                for column in range(int(SIDE / cell) + 1):
                    href = rng.choices(small, weights)[0]
                    scale = rng.choice(kinds[href]) * rng.uniform(0.92, 1.06)
                    reach = reach_of(href, scale)
                    point = ((column + rng.uniform(0.1, 0.9)) * cell, (row + rng.uniform(0.1, 0.9)) * cell)
                    point = (-point[0] if side < 0 else MAP_WIDTH + point[0], point[1])
                    if fits(point, reach, 0.9):
                        put(href, point, scale, reach)
    return placed


def cable_on(region, props, water, land, faces, roads):
    """The cable of a region with a cableway, carried on straight beyond the sides it leaves through, and what that
    adds: pylons at the map's spacing, as far as their tops stay in the picture, and a car on each new span. Gives
    the cable's place among the props, its new path and the props; (None, None, []) for a region without one."""
    if region.name not in CABLES:
        return None, None, []
    holder, height, car = CABLES[region.name]
    where = next((index for index, prop in enumerate(props) if tag(prop) == "path"), None)
    if where is None:
        return None, None, []
    [sub] = parse_path(props[where].get("d"))
    ends = [sub["start"]] + [pts[-1] for _, pts in sub["segments"]]
    tops = sorted((x, y - height * scale_of(prop)) for prop in props if tag(prop) == "use" and prop.get("href") == holder
                  for x, y in [place_of(prop)])
    spacing = min(b[0] - a[0] for a, b in zip(tops, tops[1:])) if len(tops) > 1 else SIDE / 2
    segments = list(sub["segments"])
    start = sub["start"]
    added = []
    for side in (-1, 1):
        if side < 0:
            end, before = ends[0], segments[0][1][0]
        else:
            end, before = ends[-1], segments[-1][1][-2] if segments[-1][0] != "L" else ends[-2]
        if not (outside_left(end) if side < 0 else outside_right(end)):
            continue
        direction = tangent_out(end, before)
        if direction is None or direction[0] * side < 0.2:
            direction = (side * 1.0, 0.0)
        slope = direction[1] / direction[0]

        def cable_at(x, end=end, slope=slope):
            return end[1] + (x - end[0]) * slope

        far = -FAR if side < 0 else MAP_WIDTH + FAR
        beyond = (far, end[1] + (far - end[0]) * slope)
        if side < 0:
            segments.insert(0, ("L", [end]))
            start = beyond
        else:
            segments.append(("L", [beyond]))
        # The span from the map's last pylon on this side is the first of the new ones.
        edge = 0 if side < 0 else MAP_WIDTH
        last = tops[0] if side < 0 else tops[-1]
        while True:
            x = last[0] + side * spacing
            if abs(x - edge) > SIDE or cable_at(x) < 30 or cable_at(x) + height > MAP_HEIGHT:
                break
            feet = [(x + nudge, cable_at(x + nudge) + height) for nudge in (0, 20, -20, 40, -40, 60, -60)]
            foot = next((foot for foot in feet if abs(foot[0] - edge) > 30 + CLEARANCE and
                         standing_room(foot, 0, water, land, faces, roads)), None)
            if foot is None:
                break
            added.append(ElementTree.Element("use", {"href": holder,
                                                    "at": f"{number_text(foot[0])} {number_text(foot[1])}"}))
            middle = (foot[0] + last[0]) / 2
            if abs(middle - edge) > 40:
                added.append(ElementTree.Element("use", {"href": car, "scale": ".9", "at": f"{number_text(middle)} "
                                                        f"{number_text(cable_at(middle))}"}))
            last = (foot[0], foot[1] - height)
    path = {"start": start, "segments": segments, "closed": False}
    return where, write_path([path]), added


def open_water(region, land):
    """A few things afloat to each side, clear of the land and of the map."""
    if land is None or region.name not in SEA:
        return []
    rng = random.Random(region.name + " sea")
    kinds = SEA[region.name]
    placed = []
    for side in (-1, 1):
        tries = 0
        count = 0
        while count < SEA_PROPS and tries < 400:
            tries += 1
            href, low, high = rng.choice(kinds)
            scale = rng.uniform(low, high)
            distance = rng.uniform(80 * scale + CLEARANCE + 20, SIDE - 20)
            point = (-distance if side < 0 else MAP_WIDTH + distance, rng.uniform(160, MAP_HEIGHT - 40))
            if any(inside(outline, point) or distance_to(outline, point) < 70 for outline in land):
                continue
            if any(math.dist(point, place_of(other)) < 220 for other in placed):
                continue
            use = ElementTree.Element("use", {"href": href, "at": f"{number_text(point[0])} {number_text(point[1])}"})
            use.set("scale", number_text(scale))
            placed.append(use)
            count += 1
    return placed


def rows_of(region, water, land, faces, roads):
    if region.name not in ROWS:
        return []
    href, heights, step = ROWS[region.name]
    rng = random.Random(region.name + " rows")
    placed = []
    for side in (-1, 1):
        for number, y in enumerate(heights):
            # Each second row is set half a step along, as the map's double rows are.
            distance = step * (0.5 if number % 2 else 1) + 30
            while distance < SIDE + 40:
                scale = rng.uniform(0.86, 1.04)
                point = (-distance if side < 0 else MAP_WIDTH + distance, y + rng.uniform(-3, 3))
                if distance > reach_of(href, scale) / 2 + CLEARANCE and standing_room(point, 0, water, land, faces,
                                                                                      roads):
                    placed.append(ElementTree.Element("use", {"href": href, "scale": number_text(scale),
                                                             "at": f"{number_text(point[0])} {number_text(point[1])}"}))
                distance += step * rng.uniform(0.94, 1.06)
    return placed


def range_on(region):
    if region.name not in RANGES:
        return []
    href, peaks = RANGES[region.name]
    return [ElementTree.Element("use", {"href": href, "at": f"{x} {y}", "scale": number_text(scale)})
            for x, y, scale in peaks]


def merge_by_height(props, added):
    """The map's props in their own order, with the new ones each put before the first that stands lower."""
    added = sorted(added, key=lambda e: place_of(e)[1])
    result, index = [], 0
    for prop in props:
        y = place_of(prop)[1] if tag(prop) == "use" else -math.inf
        while index < len(added) and place_of(added[index])[1] < y:
            result.append(added[index])
            index += 1
        result.append(prop)
    return result + added[index:]


def side_file(path):
    region, terrain, props, shade, water, land, faces, roads = build(path)
    kinds, density = filler(region, props)
    if region.name in ROWS:
        # The rows take the place of that filler's share.
        total = sum(len(scales) for scales in kinds.values())
        kinds.pop(ROWS[region.name][0], None)
        density *= sum(len(scales) for scales in kinds.values()) / max(1, total)
    where, cable, cableway = cable_on(region, props, water, land, faces, roads)
    clear = [(place_of(prop), 46) for prop in cableway if prop.get("href") == CABLES[region.name][0]]
    sow = plant if region.name in GROVES else scatter
    added = (sow(region, kinds, density, water, land, faces, roads, *([clear] if clear else [])) + open_water(region, land) +
             rows_of(region, water, land, faces, roads))
    terrain = terrain + range_on(region)
    overlay = []
    if where is not None:
        # What hangs over the country is drawn over all that stands on it, as on the map.
        props, overlay = props[:where], props[where:]
        overlay[0].set("d", cable)
        added += [prop for prop in cableway if prop.get("href") == CABLES[region.name][0]]
        overlay += [prop for prop in cableway if prop.get("href") != CABLES[region.name][0]]
    name = region.name
    lines = [f"<!-- The country to either side of the {name} map, written by tools/bake/sides.py from ../{name}.svg:",
             "     change that file, or the script, and write it again. -->",
             '<svg xmlns="http://www.w3.org/2000/svg">',
             f'  <clipPath id="sides_{name}-right"><rect width="{SIDE}" height="{MAP_HEIGHT}"/></clipPath>',
             f'  <clipPath id="sides_{name}-left"><rect x="{SIDE}" width="{SIDE}" height="{MAP_HEIGHT}"/></clipPath>',
             f'  <clipPath id="sidesnear_{name}-right"><rect width="{NEAR}" height="{MAP_HEIGHT}"/></clipPath>',
             f'  <clipPath id="sidesnear_{name}-left"><rect x="{NEAR}" width="{NEAR}" height="{MAP_HEIGHT}"/></clipPath>',
             f'  <clipPath id="sidesmiddle_{name}-right"><rect width="{MIDDLE}" height="{MAP_HEIGHT}"/></clipPath>',
             f'  <clipPath id="sidesmiddle_{name}-left"><rect x="{MIDDLE}" width="{MIDDLE}" height="{MAP_HEIGHT}"/>'
             '</clipPath>',
             f'  <symbol id="sideland_{name}">']
    for element in terrain + merge_by_height(props, added) + overlay:
        lines.append("    " + text_of(element))
    # The map's own shade, darkest at its edges, goes on as it is there.
    lines.append(f'    <rect x="{-FAR}" width="{FAR}" height="{MAP_HEIGHT}" fill="{shade}.lip" opacity=".3"/>')
    lines.append(f'    <rect x="{MAP_WIDTH}" width="{FAR}" height="{MAP_HEIGHT}" fill="{shade}.lip" opacity=".3"/>')
    lines += ["  </symbol>",
              f'  <clip id="sides_{name}">',
              f'    <g clip-path="url(#sides_{name}-right)"><use href="#sideland_{name}" at="{-MAP_WIDTH} 0"/></g>',
              f'    <g clip-path="url(#sides_{name}-left)"><use href="#sideland_{name}" at="{2 * SIDE} 0"/></g>',
              "  </clip>",
              f'  <clip id="sidesnear_{name}">',
              f'    <g clip-path="url(#sidesnear_{name}-right)"><use href="#sideland_{name}" at="{-MAP_WIDTH} 0"/></g>',
              f'    <g clip-path="url(#sidesnear_{name}-left)"><use href="#sideland_{name}" at="{2 * NEAR} 0"/></g>',
              "  </clip>",
              f'  <clip id="sidesmiddle_{name}">',
              f'    <g clip-path="url(#sidesmiddle_{name}-right)"><use href="#sideland_{name}" at="{-MAP_WIDTH} 0"/></g>',
              f'    <g clip-path="url(#sidesmiddle_{name}-left)"><use href="#sideland_{name}" at="{2 * MIDDLE} 0"/></g>',
              "  </clip>",
              "</svg>", ""]
    return "\n".join(lines)


def text_of(element):
    for each in element.iter():
        each.tag = tag(each)
    text = ElementTree.tostring(element, encoding="unicode")
    return re.sub(r"\s+xmlns(:\w+)?=\"[^\"]*\"", "", text).strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("assets", type=Path)
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    regions = arguments.assets / "art/regions"
    stale = []
    for path in sorted(regions.glob("*.svg")):
        if not any(e.get("id") == f"map_{path.stem}" for e in ElementTree.parse(path).getroot().iter()):
            continue
        target = regions / "sides" / path.name
        text = side_file(path)
        if arguments.check:
            if not target.exists() or target.read_text() != text:
                stale.append(str(target))
        else:
            target.parent.mkdir(exist_ok=True)
            target.write_text(text)
    if stale:
        sys.exit("not written from the regions as they stand: " + ", ".join(stale))


if __name__ == "__main__":
    main()
