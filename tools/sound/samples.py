"""Sound as arrays of floats, and the SoX runs that shape, measure and store it."""
import operator
import re
import subprocess
from array import array

RATE = 44100
# Leaves room for the overshoot that lossy encoding adds.
CEILING_DB = -2.5
# Roughly the ear's sensitivity, so that a thump and a chime of equal level seem equally loud.
HEARING = "gain -6 highpass 100 treble 4 1500".split()
HEARING_LOSS_DB = 6


class SoundError(Exception):
    pass


def run(command, data=None):
    result = subprocess.run([str(word) for word in command], input=data, capture_output=True)
    if result.returncode != 0:
        raise SoundError(f"{command[0]} failed: {(result.stderr or result.stdout).decode().strip()}")
    return result


def raw(channels):
    return ["-t", "f32", "-r", RATE, "-c", channels, "-"]


def sox(arguments, samples=None):
    # -R seeds the noise, so that every build makes the same sound.
    return run(["sox", "-R", "-V1", *arguments], samples and samples.tobytes())


def synthesize(arguments):
    return array("f", sox(["-r", RATE, "-n", *raw(1), "synth", *arguments]).stdout)


def process(samples, effects, channels=1):
    return array("f", sox([*raw(channels), *raw(channels), *effects], samples).stdout)


def peak(samples):
    return max(max(samples), -min(samples))


def with_peak(samples, decibels):
    if not any(samples):
        raise SoundError("a layer is silent")
    return array("f", map((10 ** (decibels / 20) / peak(samples)).__mul__, samples))


def struck(samples):
    """Gives a steady sound a quick attack, and a decay that lasts its whole length."""
    attack = 0.001 * RATE
    return array("f", (sample * min(1, index / attack) * (1 - index / len(samples)) ** 3.5
                       for index, sample in enumerate(samples)))


def mix_into(mix, samples, start):
    end = start + len(samples)
    mix.extend([0.0] * (end - len(mix)))
    mix[start:end] = array("f", map(operator.add, mix[start:end], samples))


def wrapped(samples, seconds, channels=1):
    """Cuts a loop to length. What rings on past the end is laid over the start, which hides the seam."""
    length = round(seconds * RATE) * channels
    loop = samples[:length]
    loop.extend([0.0] * (length - len(loop)))
    for start in range(length, len(samples), length):
        mix_into(loop, samples[start:start + length], 0)
    return loop


def ended(samples, channels=1, floor_db=-48):
    """Drops the inaudible end of a sound that plays once, and fades what is left to nothing."""
    floor = peak(samples) * 10 ** (floor_db / 20)
    last = next(index for index in reversed(range(len(samples))) if abs(samples[index]) > floor)
    seconds = (last // channels) / RATE
    return process(samples, ["pad", 0, 0.03, "fade", "h", 0.001, seconds + 0.03, 0.03], channels)


def statistics(samples, effects, channels):
    report = sox([*raw(channels), "-n", *effects, "stats", "-w", 0.1], samples).stderr.decode()
    return {name: float(value) for name, value in re.findall(r"^(.+) dB +(-?[\d.]+)", report, re.M)}


def loudness(samples, channels=1):
    """In decibels: the average, and the loudest tenth of a second."""
    # SoX leaves the first five windows out of its peak.
    heard = statistics(samples, [*HEARING, "pad", 0.5, 0.1], channels)
    return heard["RMS lev"] + HEARING_LOSS_DB, heard["RMS Pk"] + HEARING_LOSS_DB


def write_ogg(path, samples, gain_db, channels=1):
    """Stores the sound with that gain, or with as much of it as fits under the ceiling."""
    gain_db = min(gain_db, CEILING_DB - statistics(samples, [], channels)["Pk lev"])
    sox([*raw(channels), "-t", "ogg", "-C", 4, "--comment", "", path, "gain", gain_db], samples)
