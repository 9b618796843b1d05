"""Shapes: where cards lie, and so which lie on which."""
import functools
import math
from typing import NamedTuple

from . import tables

WIDTH, HEIGHT = 96, 132
SPACING = 104
# What the HUD and the piles leave free of a 1024 x 768 board.
LEFT, TOP, RIGHT, BOTTOM = 8, 112, 1016, 600
# Cards that overlap by less than this only touch: their corners are round.
TOUCH = 5
# A player cannot tell whether an overlap thinner than this is one.
SLIVER = 10


class Card(NamedTuple):
    x: float
    y: float
    turn: float = 0

    def axes(self):
        cos, sin = math.cos(math.radians(self.turn)), math.sin(math.radians(self.turn))
        return (cos, sin), (-sin, cos)

    def reach(self, dx, dy):
        """How far the card extends from its centre in a direction."""
        across, down = self.axes()
        return (abs(across[0] * dx + across[1] * dy) * WIDTH + abs(down[0] * dx + down[1] * dy) * HEIGHT) / 2

    def overlap(self, other):
        """How far the two would have to move to come apart; negative when they are."""
        return min(self.reach(dx, dy) + other.reach(dx, dy) - abs((other.x - self.x) * dx + (other.y - self.y) * dy)
                   for dx, dy in self.axes() + other.axes())

    def hides_rank_of(self, other):
        (ax, ay), (bx, by) = other.axes()
        dx, dy = other.x - 24 * ax - 36 * bx - self.x, other.y - 24 * ay - 36 * by - self.y
        (ax, ay), (bx, by) = self.axes()
        return abs(dx * ax + dy * ay) < WIDTH / 2 + 14 and abs(dx * bx + dy * by) < HEIGHT / 2 + 14


def spread(first, last, count):
    return [first + (last - first) * step / (count - 1) for step in range(int(count))]


def card(x, y, turn=0):
    return [Card(x, y, turn)]


def line(x, y, dx, dy, count, turn=0):
    return [Card(x + dx * step, y + dy * step, turn) for step in range(int(count))]


def rows(x, y, dy, *counts):
    return [placed for row, count in enumerate(counts)
            for placed in line(x - SPACING * (count - 1) / 2, y + dy * row, SPACING, 0, count)]


def oval(x, y, across, down, first, last, count):
    return [Card(x + across * math.sin(math.radians(angle)), y - down * math.cos(math.radians(angle)))
            for angle in spread(first, last, count)]


def fan(x, y, radius, first, last, count):
    hang = math.copysign(1, radius)
    places = oval(x, y, abs(radius), radius, first, last, count)
    return [Card(place.x, place.y, angle * hang) for place, angle in zip(places, spread(first, last, count))]


COMMANDS = {command.__name__: command for command in (card, line, rows, oval, fan)}


def run(command):
    words = command.split()
    mirrored = words[0] == "both"
    name, places, *numbers = words[mirrored:]
    cards = [placed for x in places.split(",") for placed in COMMANDS[name](float(x), *map(float, numbers))]
    if mirrored:
        cards = [side for placed in cards for side in (Card(-placed.x, placed.y, -placed.turn), placed)]
    return cards


class Shape:
    """Cards in drawing order, centred on the board's free part. over[i] lists the cards that lie on card i."""

    def __init__(self, name, cards):
        self.name = name
        top = min(card.y - card.reach(0, 1) for card in cards)
        bottom = max(card.y + card.reach(0, 1) for card in cards)
        shift = (TOP + BOTTOM - top - bottom) / 2
        self.cards = [Card(round(card.x), round(card.y + shift), round(card.turn)) for card in cards]
        self.overlaps = {(low, high): self.cards[low].overlap(self.cards[high])
                         for high in range(len(cards)) for low in range(high)}
        self.over = [[high for high in range(low + 1, len(cards)) if self.overlaps[low, high] > TOUCH]
                     for low in range(len(cards))]
        # The most cards that have to go, one after another, before a card is free.
        self.depth = [0] * len(cards)
        for index in reversed(range(len(cards))):
            self.depth[index] = max((self.depth[high] + 1 for high in self.over[index]), default=0)

    @functools.cached_property
    def effort(self):
        """Roughly the draws that clearing takes: the fewer cards are free, the likelier that none fits."""
        left, draws = list(range(len(self.cards))), 0
        while left:
            free = [index for index in left if not any(high in left for high in self.over[index])]
            stuck = (11 / 13) ** len(free)
            draws += stuck * (0.6 + stuck)
            left.remove(free[len(left) % len(free)])
        return draws

    @functools.cached_property
    def flipped(self):
        return Shape(self.name, [Card(card.x, -card.y, -card.turn) for card in self.cards])

    def shows_rank(self, index):
        return not any(self.cards[high].hides_rank_of(self.cards[index]) for high in self.over[index])

    def is_needed(self, low, high):
        """Whether the one would be free while the other is there, but for their overlap."""
        return not any(high in self.over[between] for between in self.over[low])

    def faults(self):
        middle = (LEFT + RIGHT) / 2
        for card in self.cards:
            if abs(card.x) + card.reach(1, 0) > RIGHT - middle or card.y + card.reach(0, 1) > BOTTOM + 1:
                yield f"{self.name}: the card at {card.x},{card.y} leaves the board"
        for (low, high), overlap in self.overlaps.items():
            if TOUCH < overlap < SLIVER and self.is_needed(low, high):
                yield f"{self.name}: {self.cards[high][:2]} only grazes {self.cards[low][:2]}"


def read(path):
    """The shapes by name, in the file's order. An indented line continues the one before."""
    commands = {}
    for text in tables.lines(path):
        if not text.startswith(" "):
            name, text = text.split(":")
        commands.setdefault(name, []).extend(text.split(";"))
    return {name: Shape(name, [placed for step in steps for placed in run(step)]) for name, steps in commands.items()}
