"""Layouts: a shape with its faces, hazards and scripted cards."""
from . import shapes, tables

VARIED_SHAPES = 63
MOST_LOCKED = 4
LOCKS = {"W": "waterLocked", "D": "sandLocked"}


class Layout:
    def __init__(self, layout_id, shape):
        self.id = layout_id
        self.shape = shape
        self.slots = [{"type": "N", "faceUp": int(not over)} for over in shape.over]
        self.pile = []

    def has_hazards(self):
        return any(slot["type"] in ("W", "D", "R", "GG") for slot in self.slots)

    def groups(self, wanted_depth):
        """The plain slots in mirrored pairs, so that what is put on them looks balanced; nearest that depth first."""
        pairs = {}
        for index, card in enumerate(self.shape.cards):
            if self.slots[index]["type"] == "N" and not any(lock in self.slots[index] for lock in LOCKS.values()):
                pairs.setdefault((abs(card.x), card.y, self.shape.depth[index]), []).append(index)
        return sorted(pairs.values(), key=lambda pair: (abs(self.shape.depth[pair[0]] - wanted_depth), -len(pair)))

    def show(self, every):
        for index, slot in enumerate(self.slots):
            slot["faceUp"] = int(self.shape.depth[index] % every == 0 and self.shape.shows_rank(index))

    def mark(self, kind, depth, pairs=1):
        for pair in self.groups(depth)[:pairs]:
            for index in pair:
                self.slots[index].update(type=kind, faceUp=int(self.shape.shows_rank(index)))

    def lock(self, kind, depth):
        """Locks only cards that lie on nothing, so no key is ever under its own lock, and none that a key touches."""
        over = self.shape.over
        supported = {high for highs in over for high in highs}
        for keys in self.groups(depth):
            locked = []
            for pair in self.groups(len(over)):
                fits = all(over[i] and i not in supported and not {i, *over[i]} & set(keys) for i in pair)
                if fits and len(locked) + len(pair) <= MOST_LOCKED:
                    locked += pair
            if locked:
                break
        else:
            raise SystemExit(f"{self.shape.name}: no card can be locked")
        for index in keys:
            self.slots[index].update(type=kind, faceUp=int(self.shape.shows_rank(index)))
        for index in locked:
            self.slots[index].update({LOCKS[kind]: 1, "faceUp": 0, "type": "S" if kind == "D" else "N"})

    def script(self, ranks="", open="", pile="", last=""):
        over = self.shape.over
        left = list(range(len(over)))
        for rank in filter(None, ranks.split(",")):
            index = next(i for i in left if not set(over[i]) & set(left))
            self.slots[index]["value"] = rank
            left.remove(index)
        for index, rank in zip((i for i in left if not over[i]), filter(None, open.split(","))):
            self.slots[index]["value"] = rank
        self.pile = list(filter(None, pile.split(",")))
        if last:
            self.slots[-1]["type"] = last

    def to_json(self):
        cards = []
        for index, (card, slot) in enumerate(zip(self.shape.cards, self.slots)):
            fields = {"id": index, "x": card.x + (shapes.LEFT + shapes.RIGHT) // 2, "y": card.y, "rotation": card.turn}
            covers = [str(high) for high in self.shape.over[index] or [-1]]
            cards.append({key: str(value) for key, value in (fields | slot).items()} | {"covers": covers})
        hole = {"cards": cards}
        if self.pile:
            hole["DrawPileTop"] = [{"index": str(index), "value": card} for index, card in enumerate(self.pile)]
        return {"hole": hole}


OPEN, PEEK = (Layout.show, 1), (Layout.show, 2)
WATER, SAND, ROUGH = (Layout.lock, "W", 0), (Layout.lock, "D", 0), (Layout.mark, "R", 0)
CRABGRASS = (Layout.mark, "GG", 0)

# Name: whether the shape is upside down, and the steps. A layout's id counts through these, shape by shape.
VARIATIONS = {
    "plain": (False, []),
    "open": (False, [OPEN]),
    "peek": (False, [PEEK]),
    "flipped": (True, []),
    "helper": (False, [(Layout.mark, "P_RANDOM", 1)]),
    "water": (False, [WATER]),
    "lake": (False, [OPEN, (Layout.lock, "W", 1)]),
    "sand": (False, [SAND]),
    "dunes": (True, [(Layout.lock, "D", 1)]),
    "rough": (False, [ROUGH]),
    "thicket": (False, [PEEK, (Layout.mark, "R", 1, 2)]),
    "marsh": (True, [WATER, ROUGH]),
    "links": (False, [SAND, (Layout.mark, "R", 1)]),
    "crabgrass": (False, [CRABGRASS]),
    "weeds": (False, [OPEN, WATER, CRABGRASS]),
}


def vary(layout_id, shape, variation):
    flipped, steps = VARIATIONS[variation]
    layout = Layout(layout_id, shape.flipped if flipped else shape)
    for step, *arguments in steps:
        step(layout, *arguments)
    return layout


def build(drawn, one_offs):
    """Every layout, by "shape/variation" or by the name of a one-off."""
    library = {}
    for shape in list(drawn.values())[:VARIED_SHAPES]:
        for variation in VARIATIONS:
            library[f"{shape.name}/{variation}"] = vary(len(library), shape, variation)
    for (layout_id, name, shape, variation), options in tables.rows(one_offs):
        library[name] = vary(int(layout_id), drawn[shape], variation)
        library[name].script(**options)
    return library
