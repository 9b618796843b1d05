"""Gopher speech: a buzz and some breath, sent through three moving vowel resonances."""
import math
import random
import re
from array import array
from collections import namedtuple

from samples import RATE, SoundError

# Resonances in Hz for a human throat; a gopher's is shorter.
THROAT = 1.25
BANDWIDTHS = (110, 130, 220)
VOWELS = {"a": (760, 1250, 2600), "e": (520, 1850, 2550), "i": (300, 2200, 2900), "o": (500, 850, 2500),
          "u": (330, 800, 2300)}
VOWEL_SECONDS = 0.085
BLOCK = 64
# The share of the way to its target that the mouth moves in each block.
AGILITY = 0.11

Sound = namedtuple("Sound", "seconds resonances buzz breath")
CONSONANTS = {
    "b": Sound(0.04, (220, 800, 2200), 0.12, 0), "d": Sound(0.04, (220, 1700, 2600), 0.12, 0),
    "g": Sound(0.04, (220, 2000, 2300), 0.12, 0), "m": Sound(0.07, (250, 1000, 2200), 0.55, 0),
    "n": Sound(0.05, (250, 1500, 2500), 0.55, 0), "w": Sound(0.05, (300, 650, 2200), 0.7, 0),
    "y": Sound(0.05, (270, 2200, 3000), 0.7, 0), "l": Sound(0.04, (350, 1100, 2800), 0.7, 0),
    "r": Sound(0.05, (350, 1100, 1500), 0.7, 0), "h": Sound(0.05, (600, 1400, 2500), 0, 0.3),
    "p": Sound(0.05, (300, 800, 2200), 0, 0.03), "t": Sound(0.05, (300, 1800, 2800), 0, 0.1),
}
PAUSE = Sound(0.08, VOWELS["e"], 0, 0)
SYLLABLE = re.compile(r"([a-z]+|-)(?::(-?\d+)(?:>(-?\d+))?)?(?:\*([\d.]+))?")


def sounds_of(letters, stretch):
    vowels = sum(letter in VOWELS for letter in letters)
    for letter in letters:
        if letter in VOWELS:
            yield Sound(VOWEL_SECONDS * stretch / vowels, VOWELS[letter], 1, 0.03)
        elif letter in CONSONANTS:
            yield CONSONANTS[letter]
        elif letter == "-":
            yield PAUSE._replace(seconds=PAUSE.seconds * stretch)
        else:
            raise SoundError(f"gophers cannot say '{letter}'")


def targets_of(syllables):
    """What the mouth aims at in each block: pitch in semitones, buzz, breath and the resonances."""
    first = last = 0
    for syllable in [*syllables, "-*1.5"]:
        parts = SYLLABLE.fullmatch(syllable)
        if not parts:
            raise SoundError(f"'{syllable}' is not a syllable")
        first = float(parts[2] or last)
        last = float(parts[3] or first)
        sounds = sounds_of(parts[1], float(parts[4] or 1))
        blocks = [sound for sound in sounds for _ in range(round(sound.seconds * RATE / BLOCK))]
        for index, sound in enumerate(blocks):
            progress = index / len(blocks)
            buzz = sound.buzz * (1 - 0.55 * progress ** 3)
            yield first + (last - first) * progress, buzz, sound.breath, *sound.resonances


def resonate(block, hertz, bandwidth, memory):
    radius = math.exp(-math.pi * bandwidth / RATE)
    a, b = 2 * radius * math.cos(2 * math.pi * hertz / RATE), -radius * radius
    previous, before = memory
    for index, sample in enumerate(block):
        previous, before = (1 - a - b) * sample + a * previous + b * before, previous
        block[index] = previous
    memory[:] = previous, before


def say(base_hertz, syllables):
    noise = random.Random(" ".join(syllables))
    targets = list(targets_of(syllables))
    mouth = [targets[0][0], 0, 0, *targets[0][3:]]
    memories = [[0, 0] for _ in BANDWIDTHS]
    speech = array("f")
    phase = 0
    for target in targets:
        mouth = [now + (aim - now) * AGILITY for now, aim in zip(mouth, target)]
        pitch, buzz, breath, *resonances = mouth
        waver = 0.3 * math.sin(2 * math.pi * 7 * len(speech) / RATE) + noise.uniform(-0.3, 0.3)
        step = base_hertz * 2 ** ((pitch + waver) / 12) / RATE
        block = []
        for _ in range(BLOCK):
            phase = (phase + step) % 1
            # The vocal cords open slowly and snap shut, once a cycle.
            pulse = phase * (2 - 3 * phase) * min(1, (1 - phase) * 25)
            block.append(buzz * pulse + breath * noise.uniform(-1, 1))
        for hertz, bandwidth, memory in zip(resonances, BANDWIDTHS, memories):
            resonate(block, hertz * THROAT, bandwidth, memory)
        speech.extend(block)
    return speech
