#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the dice game's roll sound into resources/music/quintet/Roll.wav.

    gen_sounds_dice_game.py            write the WAV file
    gen_sounds_dice_game.py --check    regenerate in memory and compare with the file on disk; exit 1 on a difference

The output is 16-bit mono PCM at 22050 Hz and depends on nothing but this script: every random choice comes from
a generator with a fixed seed, so two runs give byte-identical files. The shared "clap" and "glass" sounds of the
same folder are made by gen_sounds.py.
"""

import math
import random
import sys
from pathlib import Path

import wavegen

RATE = 22050
ROOT = Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "resources" / "music" / "quintet" / "Roll.wav"


class Resonator:
    """A two-pole resonator: the ring of a die's edge or of the table top, excited by a click."""

    def __init__(self, freq, decay):
        r = math.exp(-1.0 / (decay * RATE))
        self.a1 = -2 * r * math.cos(2 * math.pi * freq / RATE)
        self.a2 = r * r
        self.y1 = self.y2 = 0.0

    def __call__(self, x):
        y = x - self.a1 * self.y1 - self.a2 * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def knock(out, start, loudness, rng):
    """One die striking the table: a short noise click through two resonances, one woody and one bright."""
    low = Resonator(rng.uniform(380, 620), rng.uniform(0.010, 0.018))
    high = Resonator(rng.uniform(2200, 3800), rng.uniform(0.004, 0.008))
    length = int(0.06 * RATE)
    for i in range(length):
        k = start + i
        if k >= len(out):
            break
        excitation = rng.uniform(-1, 1) * math.exp(-i / (0.0012 * RATE))
        out[k] += loudness * (0.6 * low(excitation) * 0.08 + 0.4 * high(excitation) * 0.05)


def roll():
    """Five dice thrown onto a table: a first clatter as they land, then bounces that come faster and fainter
    as each die settles, over about 400 ms, the length of the on-screen roll."""
    rng = random.Random(20251214)
    length = 0.5
    out = [0.0] * int(length * RATE)
    for _ in range(5):
        t = rng.uniform(0.0, 0.05)  # the dice land a moment apart
        gap = rng.uniform(0.07, 0.10)
        loudness = rng.uniform(0.7, 1.0)
        while t < 0.42 and loudness > 0.06:
            knock(out, int(t * RATE), loudness, rng)
            t += gap * rng.uniform(0.85, 1.15)
            gap *= 0.72  # each bounce is shorter than the last
            loudness *= rng.uniform(0.55, 0.7)
        # A die sliding to a stop: a soft scrape of filtered noise.
        scrape = Resonator(rng.uniform(900, 1400), 0.002)
        for i in range(int(0.05 * RATE)):
            k = int(t * RATE) + i
            if k >= len(out):
                break
            out[k] += scrape(rng.uniform(-1, 1)) * 0.004 * (1 - i / (0.05 * RATE))
    top = max(abs(s) for s in out) or 1.0
    out = [s * 0.85 / top for s in out]
    fade = int(0.03 * RATE)
    for i in range(fade):
        out[-1 - i] *= i / fade
    return out


def wav_bytes(samples):
    return wavegen.wav_bytes(samples, RATE)


def main(argv):
    return wavegen.run(argv, {OUTPUT.name: roll}, OUTPUT.parent, RATE, "Synthesise the dice game's roll sound.", "gen_sounds_dice_game.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
