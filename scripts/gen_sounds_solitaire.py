#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the solitaire's sounds into resources/background/solitaire/.

    gen_sounds_solitaire.py            write the WAV files
    gen_sounds_solitaire.py --check    regenerate in memory and compare with the files on disk; exit 1 on any difference

Snd1.wav (a card laid on the tableau), Snd2.wav (a card laid on a foundation: a snap and a small bright chime)
and SndWin.wav (a rising four-note chime for a won game). The output is 16-bit mono PCM at 22050 Hz and depends
on nothing but this script: every random choice comes from a generator with a fixed seed.
"""

import math
import random
import sys
from pathlib import Path

import wavegen

RATE = 22050
ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "background" / "solitaire"


normalise = wavegen.normalise


def fade_out(samples, seconds):
    out = list(samples)
    n = min(len(out), int(seconds * RATE))
    for i in range(n):
        out[len(out) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)
    return out


def wav_bytes(samples):
    return wavegen.wav_bytes(samples, RATE)


def snap(rng, length, decay, brightness):
    """A short noise burst through a one-pole low-pass: the sound of a card meeting the cloth."""
    out = []
    y = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        x = rng.uniform(-1, 1) * math.exp(-t / decay)
        y += brightness * (x - y)
        out.append(y)
    return out


def chime(freq, length, decay):
    return [
        (math.sin(2 * math.pi * freq * i / RATE) + 0.3 * math.sin(4 * math.pi * freq * i / RATE))
        * math.exp(-i / RATE / decay)
        for i in range(int(length * RATE))
    ]


def tableau_drop():
    rng = random.Random(4101)
    return fade_out(normalise(snap(rng, 0.08, 0.012, 0.35), 0.6), 0.02)


def goal_drop():
    rng = random.Random(4102)
    mix = snap(rng, 0.16, 0.01, 0.45)
    bell = chime(1318.5, 0.16, 0.05)
    mix = [a + 0.25 * b for a, b in zip(mix, bell)]
    return fade_out(normalise(mix, 0.6), 0.03)


def win():
    notes = [523.25, 659.25, 783.99, 1046.5]
    step = 0.16
    mix = [0.0] * int((step * len(notes) + 0.7) * RATE)
    for n, f in enumerate(notes):
        start = int(n * step * RATE)
        for i, s in enumerate(chime(f, 0.8, 0.25 if n == len(notes) - 1 else 0.12)):
            if start + i < len(mix):
                mix[start + i] += s
    return fade_out(normalise(mix, 0.7), 0.1)


SOUNDS = {
    "Snd1.wav": tableau_drop,
    "Snd2.wav": goal_drop,
    "SndWin.wav": win,
}


def main(argv):
    return wavegen.run(argv, SOUNDS, OUT, RATE, "Synthesise the solitaire's sounds.", "gen_sounds_solitaire.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
