#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the pyramid's sounds into resources/music/pyramid/.

    gen_sounds_pyramid.py            write the WAV files
    gen_sounds_pyramid.py --check    regenerate in memory and compare with the files on disk; exit 1 on any difference

Deal.wav (a card flicked off the stock), Turn.wav (two cards laid aside), Shuffle.wav (a riffle and a squared
deck) and Applause.wav (a room clapping). The output is 16-bit mono PCM at 22050 Hz and depends on nothing but
this script: every random choice comes from a generator with a fixed seed, so two runs give identical files.
"""

import math
import random
import sys
from pathlib import Path

import wavegen

RATE = 22050
ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "music" / "pyramid"


def BandPass(centre, q):
    return wavegen.BandPass(centre, q, RATE)


normalise = wavegen.normalise


def fade(samples, fade_in, fade_out):
    return wavegen.fade(samples, fade_in, fade_out, RATE)


def wav_bytes(samples):
    return wavegen.wav_bytes(samples, RATE)


def snap(mix, rng, start, centre, q, loudness, decay, length=0.03):
    """Adds one card snap: a click of band-passed noise with a fast decay."""
    f = BandPass(centre, q)
    s0 = int(start * RATE)
    for i in range(int(length * RATE)):
        k = s0 + i
        if k >= len(mix):
            break
        env = min(1.0, i / 12) * math.exp(-i / (decay * RATE))
        mix[k] += loudness * f(rng.uniform(-1, 1) * env)


def deal():
    """A card flicked off the stock: a short swish that rises, ending in a light tap."""
    rng = random.Random(20261201)
    n = int(0.16 * RATE)
    mix = [0.0] * n
    f = BandPass(1800, 1.4)
    for k in range(int(0.11 * RATE)):
        t = k / (0.11 * RATE)
        if k % 32 == 0:
            f.tune(1800 + 2600 * t, 1.4)
        mix[k] += f(rng.uniform(-1, 1)) * math.sin(math.pi * t) ** 2 * 0.5
    snap(mix, rng, 0.105, 3200, 1.5, 1.0, 0.006)
    return fade(normalise(mix, 0.8), 0.002, 0.02)


def turn():
    """Two cards laid aside together: a double snap with a short slide between."""
    rng = random.Random(20261202)
    n = int(0.22 * RATE)
    mix = [0.0] * n
    snap(mix, rng, 0.0, 2600, 1.3, 1.0, 0.007)
    slide = BandPass(4200, 0.8)
    for k in range(int(0.03 * RATE), int(0.12 * RATE)):
        t = (k - 0.03 * RATE) / (0.09 * RATE)
        mix[k] += slide(rng.uniform(-1, 1)) * 0.25 * math.sin(math.pi * t)
    snap(mix, rng, 0.12, 2200, 1.2, 0.9, 0.009)
    return fade(normalise(mix, 0.75), 0.001, 0.03)


def shuffle():
    """A riffle: cards falling from two halves, quickening then slowing, and the deck squared with two taps."""
    rng = random.Random(20261203)
    n = int(1.05 * RATE)
    mix = [0.0] * n
    t = 0.02
    end = 0.78
    while t < end:
        phase = t / end
        gap = 0.006 + 0.014 * (1 - math.sin(math.pi * phase))
        snap(mix, rng, t, rng.uniform(2500, 4200), 1.6, rng.uniform(0.35, 0.6), rng.uniform(0.002, 0.004), 0.012)
        t += gap * rng.uniform(0.8, 1.2)
    snap(mix, rng, 0.86, 900, 1.0, 1.3, 0.012, 0.05)
    snap(mix, rng, 0.95, 1000, 1.0, 1.0, 0.010, 0.05)
    return fade(normalise(mix, 0.8), 0.003, 0.04)


def applause():
    """A room clapping: many clappers, each with its own pace and hand sound, swelling and dying away."""
    rng = random.Random(20261204)
    length = 2.2
    n = int(length * RATE)
    mix = [0.0] * n
    for _ in range(36):
        centre = rng.uniform(700, 2300)
        q = rng.uniform(0.9, 1.8)
        gain = rng.uniform(0.4, 1.0)
        period = 1 / rng.uniform(3.8, 5.6)
        t = rng.uniform(0.0, 0.3)
        stop = rng.uniform(1.5, 2.1)
        while t < stop:
            swell = min(1.0, 0.3 + t / 0.3)
            dying = max(0.1, 1 - (t / stop) ** 3 * 0.8)
            snap(mix, rng, t, centre * rng.uniform(0.94, 1.06), q, gain * rng.uniform(0.7, 1.0) * swell * dying,
                 rng.uniform(0.004, 0.009), 0.04)
            t += period * rng.uniform(0.85, 1.15)
    return fade(normalise(mix, 0.85), 0.005, 0.35)


SOUNDS = {
    "Deal.wav": deal,
    "Turn.wav": turn,
    "Shuffle.wav": shuffle,
    "Applause.wav": applause,
}


def main(argv):
    return wavegen.run(argv, SOUNDS, OUT, RATE, "Synthesise the pyramid's sounds.", "gen_sounds_pyramid.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
