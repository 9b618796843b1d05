"""Short phrases, played on the soundfont through FluidSynth's library: its program is slow to start for each one."""
import ctypes
import functools
import re
from array import array

from samples import RATE, SoundError

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RING_SECONDS = 1.2
VELOCITY = 100
DRUM_CHANNEL = 9

PROGRAMS = {
    "celesta": 8, "glockenspiel": 9, "musicbox": 10, "vibes": 11, "marimba": 12, "xylophone": 13, "bells": 14,
    "bass": 32, "pizzicato": 45, "harp": 46, "timpani": 47, "strings": 48, "trumpet": 56, "trombone": 57, "tuba": 58,
    "mutedtrumpet": 59, "horn": 60, "brass": 61, "bassoon": 70, "clarinet": 71, "flute": 73, "kalimba": 108,
    "steeldrum": 114, "woodblock": 115, "birds": 123, "applause": 126,
}
DRUMS = {"kick": 36, "snare": 38, "crash": 49, "tambourine": 54, "splash": 55, "triangle": 81}
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class Synth:
    def __init__(self):
        self.library = ctypes.CDLL("libfluidsynth.so.3")
        self.library.new_fluid_settings.restype = self.library.new_fluid_synth.restype = ctypes.c_void_p
        settings = ctypes.c_void_p(self.library.new_fluid_settings())
        for name in (b"synth.reverb.active", b"synth.chorus.active", b"synth.lock-memory"):
            self.library.fluid_settings_setint(settings, name, 0)
        self.library.fluid_settings_setint(settings, b"synth.dynamic-sample-loading", 1)
        self.library.fluid_settings_setnum(settings, b"synth.sample-rate", ctypes.c_double(RATE))
        self.handle = ctypes.c_void_p(self.library.new_fluid_synth(settings))
        if self.call("sfload", SOUNDFONT.encode(), 1) < 0:
            raise SoundError(f"cannot load {SOUNDFONT}")

    def call(self, name, *arguments):
        return getattr(self.library, "fluid_synth_" + name)(self.handle, *arguments)

    def record(self, seconds):
        count = round(seconds * RATE)
        left, right = (ctypes.c_float * count)(), (ctypes.c_float * count)()
        self.call("write_float", count, left, 0, 1, right, 0, 1)
        return array("f", map(float.__add__, left, right))


@functools.cache
def synth():
    return Synth()


def key_of(name):
    if name in DRUMS:
        return DRUMS[name]
    note = re.fullmatch(r"([A-G])([#b]?)(\d)", name)
    if not note:
        raise SoundError(f"'{name}' is not a note")
    return 12 * (int(note[3]) + 1) + SEMITONES[note[1]] + {"#": 1, "b": -1, "": 0}[note[2]]


def play(instrument, step_seconds, notes):
    player = synth()
    channel = DRUM_CHANNEL if instrument == "drums" else 0
    if channel != DRUM_CHANNEL:
        if instrument not in PROGRAMS:
            raise SoundError(f"'{instrument}' is not an instrument")
        player.call("program_change", channel, PROGRAMS[instrument])
    phrase = array("f")
    for word in notes:
        chord, _, steps = word.partition(":")
        keys = [] if chord == "-" else [key_of(name) for name in chord.split("+")]
        for key in keys:
            player.call("noteon", channel, key, VELOCITY)
        phrase += player.record(step_seconds * float(steps or 1))
        for key in keys:
            player.call("noteoff", channel, key)
    ring = player.record(RING_SECONDS)
    phrase.extend(sample * (1 - index / len(ring)) for index, sample in enumerate(ring))
    player.call("all_sounds_off", -1)
    player.record(0.01)
    return phrase
