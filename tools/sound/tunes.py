"""Turns an ABC score into a stereo tune."""
import re
import tempfile
from array import array
from dataclasses import dataclass
from pathlib import Path

from instruments import SOUNDFONT
from samples import RATE, SoundError, ended, loudness, process, run, wrapped, write_ogg

LEVEL = -25
TICKS_PER_QUARTER = 480
ROOM = "highpass 35 reverb 45 55 75 100 12 -5".split()


def seconds_of(midi):
    """The length of the score in whole bars. A score keeps one tempo and one meter."""
    events = run(["mftext", midi]).stdout.decode()
    microseconds = int(re.search(r"quarter-note=(\d+)", events)[1])
    beats, unit = map(int, re.search(r"Time signature=(\d+)/(\d+)", events).groups())
    quarters_per_bar = 4 * beats / unit
    last_onset = max(int(tick) for tick in re.findall(r"Time=(\d+) +Note on", events))
    bars = last_onset // (TICKS_PER_QUARTER * quarters_per_bar) + 1
    return bars * quarters_per_bar * microseconds / 1e6


@dataclass
class Tune:
    name: str
    score: str

    @property
    def loops(self):
        return "\nN:once\n" not in self.score

    def fingerprint(self):
        return self.score

    def perform(self):
        """The dry performance with its ring-out, and the length of the score in seconds."""
        with tempfile.TemporaryDirectory() as folder:
            score, midi, sound = (Path(folder) / name for name in ("score.abc", "score.mid", "sound.f32"))
            score.write_text(self.score)
            report = run(["abc2midi", score, "-o", midi]).stdout.decode()
            if re.search("Error|Warning", report):
                raise SoundError(report)
            run(["fluidsynth", "-niq", "-R0", "-C0", "-o", "synth.dynamic-sample-loading=1", "-o",
                 "synth.lock-memory=0", "-r", RATE, "-T", "raw", "-O", "float", "-F", sound, SOUNDFONT, midi])
            return array("f", sound.read_bytes()), seconds_of(midi)

    def render(self, path):
        samples, seconds = self.perform()
        samples = process(samples, ROOM, 2)
        samples = wrapped(samples, seconds, 2) if self.loops else ended(samples, 2, -40)
        write_ogg(path, samples, LEVEL - loudness(samples, 2)[0], 2)


def read(paths):
    return [Tune(path.stem, path.read_text()) for path in paths]
