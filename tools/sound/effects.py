"""Reads effect recipes and mixes their layers. docs/sound.md describes the format."""
from array import array
from dataclasses import dataclass, field

import chatter
import instruments
from samples import (RATE, SoundError, ended, loudness, mix_into, process, struck, synthesize, with_peak, wrapped,
                     write_ogg)

LEVELS = {"faint": -28, "soft": -23, "normal": -19, "loud": -16}
# Layers are mixed this far down, so that no sum clips on its way through SoX.
HEADROOM_DB = -18


@dataclass
class Layer:
    times: list
    gain: float
    kind: str
    words: list
    effects: list


@dataclass
class Effect:
    name: str
    level: str
    options: dict
    layers: list = field(default_factory=list)
    # The recipes that "use" layers name.
    parts: dict = field(default_factory=dict)

    @property
    def loops(self):
        return "loop" in self.options

    def fingerprint(self):
        return repr(self)

    def mix(self):
        mix = array("f")
        for layer in self.layers:
            samples = self.source(layer)
            if layer.effects:
                samples = process(with_peak(samples, HEADROOM_DB), layer.effects)
            samples = with_peak(samples, layer.gain + HEADROOM_DB)
            for time in layer.times:
                mix_into(mix, samples, round(time * RATE))
        if "reverb" in self.options:
            mix = process(mix, ["pad", 0, 1, "reverb", self.options["reverb"], 60, 70, 0, 10, -4])
        mix = process(mix, ["highpass", 35])
        if self.loops:
            return wrapped(mix, self.options["loop"])
        if "length" in self.options:
            mix = process(mix, ["fade", "t", 0, self.options["length"], self.options["length"] / 2])
        return ended(mix)

    def source(self, layer):
        first, *rest = layer.words
        if layer.kind == "synth":
            return synthesize(layer.words)
        if layer.kind == "hit":
            return struck(synthesize(layer.words))
        if layer.kind == "say":
            return chatter.say(float(first), rest)
        if layer.kind == "use":
            return self.parts[first].mix()
        return instruments.play(layer.kind, float(first), rest)

    def render(self, path):
        samples = self.mix()
        write_ogg(path, samples, LEVELS[self.level] - loudness(samples)[1])


def times_of(text):
    if ".." not in text:
        return [float(time) for time in text.split(",")]
    first, last, step = map(float, text.replace("..", "/").split("/"))
    return [first + index * step for index in range(round((last - first) / step) + 1)]


def layer_of(line):
    source, _, effects = line.partition("|")
    times, gain, kind, *words = source.split()
    return Layer(times_of(times), float(gain), kind, words, effects.split())


def effect_of(line):
    name, level, *options = line.replace(":", " ").split()
    if level not in (*LEVELS, "part"):
        raise ValueError(f"'{level}' is not a level")
    return Effect(name, level, {key: float(value) for key, value in (option.split("=") for option in options)})


def read(paths):
    """The effects that become files; those marked "part" only go into others."""
    effects = {}
    for path in paths:
        for number, line in enumerate(path.read_text().splitlines(), 1):
            try:
                if line.startswith(" "):
                    effect.layers.append(layer_of(line))
                elif line and not line.startswith("#"):
                    effect = effect_of(line)
                    if effects.setdefault(effect.name, effect) is not effect:
                        raise ValueError(f"'{effect.name}' has a recipe already")
            except ValueError as error:
                raise SoundError(f"{path}:{number}: {error}") from None
    for effect in effects.values():
        for name in (layer.words[0] for layer in effect.layers if layer.kind == "use"):
            if name not in effects:
                raise SoundError(f"{effect.name}: '{name}' has no recipe")
            effect.parts[name] = effects[name]
    return [effect for effect in effects.values() if effect.level != "part"]
