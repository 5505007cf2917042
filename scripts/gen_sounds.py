#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the collection's short sounds into resources/music/.

    gen_sounds.py            write the WAV files
    gen_sounds.py --check    regenerate in memory and compare with the files on disk; exit 1 on any difference

The output is 16-bit mono PCM at 22050 Hz and depends on nothing but this script: every random choice comes
from a generator with a fixed seed, so two runs give byte-identical files.
"""

import math
import random
import sys
from pathlib import Path

import wavegen

RATE = 22050
ROOT = Path(__file__).resolve().parent.parent
MUSIC = ROOT / "resources" / "music"


# --------------------------------------------------------------------------------------------------------------
# Building blocks


def BandPass(centre, q):
    return wavegen.BandPass(centre, q, RATE)


normalise = wavegen.normalise


def fade(samples, fade_in, fade_out):
    return wavegen.fade(samples, fade_in, fade_out, RATE)


def wav_bytes(samples):
    return wavegen.wav_bytes(samples, RATE)


# --------------------------------------------------------------------------------------------------------------
# Sounds


def clap():
    """A short burst of applause: a crowd of clappers, each with its own pace and hand sound, dying away."""
    rng = random.Random(20250401)
    length = 1.5
    n = int(length * RATE)
    mix = [0.0] * n
    for _ in range(30):
        centre = rng.uniform(600, 2000)
        q = rng.uniform(0.9, 1.8)
        gain = rng.uniform(0.45, 1.0)
        period = 1 / rng.uniform(3.6, 5.2)
        t = rng.uniform(0.0, period)  # each clapper joins at its own moment, so nobody claps in step
        stop = rng.uniform(1.0, 1.45)
        while t < stop:
            # One clap: a click of band-passed noise with a fast decay; later claps are softer.
            f = BandPass(centre * rng.uniform(0.93, 1.07), q)
            decay = rng.uniform(0.004, 0.009)
            swell = min(1.0, 0.4 + t / 0.25)
            loudness = gain * rng.uniform(0.7, 1.0) * swell * max(0.15, 1 - (t / stop) ** 2 * 0.7)
            start = int(t * RATE)
            for i in range(int(0.045 * RATE)):
                k = start + i
                if k >= n:
                    break
                env = (i / 22 if i < 22 else 1.0) * math.exp(-i / (decay * RATE))
                mix[k] += loudness * f(rng.uniform(-1, 1) * env)
            t += period * rng.uniform(0.85, 1.15)
    # A quiet wash of hands under the individual claps.
    wash = BandPass(1500, 0.6)
    for k in range(n):
        s = k / RATE
        level = 0.05 * min(1.0, s / 0.08) * max(0.0, 1 - s / 1.45)
        mix[k] += wash(rng.uniform(-1, 1)) * level
    return fade(normalise(mix, 0.85), 0.005, 0.3)


def glass():
    """A glassy clink: a bright inharmonic chime that rings out, with a tiny tick at the strike."""
    rng = random.Random(20250402)
    length = 0.6
    n = int(length * RATE)
    fundamental = 1760.0
    # (ratio, amplitude, decay time in seconds, beat offset in Hz)
    partials = [
        (1.0, 1.0, 0.26, 2.5),
        (2.32, 0.55, 0.16, 3.5),
        (4.25, 0.28, 0.08, 5.0),
        (6.63, 0.14, 0.045, 0.0),
    ]
    phases = [rng.uniform(0, 2 * math.pi) for _ in partials]
    tick = BandPass(6000, 1.2)
    out = []
    for k in range(n):
        t = k / RATE
        s = 0.0
        for (ratio, amp, decay, beat), phase in zip(partials, phases):
            f = fundamental * ratio
            env = math.exp(-t / decay)
            # Two close tones per partial give the slow shimmer of a real glass.
            s += amp * env * (math.sin(2 * math.pi * f * t + phase) + 0.35 * math.sin(2 * math.pi * (f + beat) * t))
        if k < int(0.006 * RATE):
            s += 1.8 * tick(rng.uniform(-1, 1)) * (1 - k / (0.006 * RATE))
        attack = min(1.0, k / (0.0015 * RATE))
        out.append(s * attack)
    return fade(normalise(out, 0.8), 0.0, 0.04)


SOUNDS = {
    Path("quintet") / "clap.wav": clap,
    Path("quintet") / "glass.wav": glass,
}


# --------------------------------------------------------------------------------------------------------------


def main(argv):
    return wavegen.run(argv, SOUNDS, MUSIC, RATE, "Synthesise the collection's sounds.", "gen_sounds.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
