#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the gravity blocks sound into resources/music/gravity/.

    gen_sounds_gravity_blocks.py            write the WAV file
    gen_sounds_gravity_blocks.py --check    regenerate in memory and compare with the file on disk; exit 1 on any
                                            difference

drop.wav is the knock of a block landing. The game plays the file only when it is at most 4000 bytes long, so it
is short and sampled at 11025 Hz. The output is 16-bit mono PCM and depends on nothing but this script: the noise
comes from a generator with a fixed seed, so two runs give byte-identical files.
"""

import math
import random
import sys
from pathlib import Path

import wavegen

RATE = 11025
ROOT = Path(__file__).resolve().parent.parent
MUSIC = ROOT / "resources" / "music"
MAX_DROP_BYTES = 4000


def BandPass(centre, q):
    return wavegen.BandPass(centre, q, RATE)


def wav_bytes(samples):
    return wavegen.wav_bytes(samples, RATE)


def drop():
    """A soft wooden knock: a body tone sliding down in pitch and dying fast, under a short click of filtered noise."""
    rng = random.Random(20251214)
    length = 0.15
    n = int(length * RATE)
    click = BandPass(2400, 1.4)
    out = []
    phase = 0.0
    phase2 = 0.0
    for k in range(n):
        t = k / RATE
        # The body: a tone falling from 300 Hz towards 130 Hz, with a quieter fifth above it.
        freq = 130 + 170 * math.exp(-t / 0.018)
        phase += 2 * math.pi * freq / RATE
        phase2 += 2 * math.pi * freq * 1.5 / RATE
        body = (math.sin(phase) + 0.3 * math.sin(phase2)) * math.exp(-t / 0.035)
        # The contact: a few milliseconds of band-passed noise.
        contact = click(rng.uniform(-1, 1)) * math.exp(-t / 0.004) * 2.2
        attack = min(1.0, k / (0.001 * RATE))
        out.append((body + contact) * attack)
    peak = max(abs(s) for s in out) or 1.0
    out = [s * 0.8 / peak for s in out]
    # A short fade at the end so the knock stops without a click.
    tail = int(0.02 * RATE)
    for i in range(tail):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / tail)
    return out


SOUNDS = {
    Path("gravity") / "drop.wav": drop,
}


def main(argv):
    return wavegen.run(argv, SOUNDS, MUSIC, RATE, "Synthesise the gravity blocks sound.", "gen_sounds_gravity_blocks.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
