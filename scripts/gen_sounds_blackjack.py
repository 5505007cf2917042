#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the blackjack table's sounds into resources/music/blackjack/.

    gen_sounds_blackjack.py            write the WAV files
    gen_sounds_blackjack.py --check    regenerate in memory and compare with the files on disk; exit 1 on any difference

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
FOLDER = ROOT / "resources" / "music" / "blackjack"


# --------------------------------------------------------------------------------------------------------------
# Building blocks


def BandPass(centre, q):
    return wavegen.BandPass(centre, q, RATE)


class LowPass:
    """A one-pole low-pass filter whose cut-off may be moved while it runs."""

    def __init__(self, cutoff):
        self.y = 0.0
        self.tune(cutoff)

    def tune(self, cutoff):
        self.a = 1 - math.exp(-2 * math.pi * cutoff / RATE)

    def __call__(self, x):
        self.y += self.a * (x - self.y)
        return self.y


normalise = wavegen.normalise


def fade(samples, fade_in, fade_out):
    return wavegen.fade(samples, fade_in, fade_out, RATE)


def wav_bytes(samples):
    return wavegen.wav_bytes(samples, RATE)


def mix_into(mix, start, samples):
    for i, s in enumerate(samples):
        k = start + i
        if 0 <= k < len(mix):
            mix[k] += s


# --------------------------------------------------------------------------------------------------------------
# Sounds


def whoosh():
    """A card sliding across the felt: a breath of noise whose pitch sweeps up and back down."""
    rng = random.Random(20260101)
    n = int(0.32 * RATE)
    f = BandPass(500, 1.4)
    rub = LowPass(900)
    out = []
    for k in range(n):
        x = k / n
        f.tune(450 + 2600 * math.sin(math.pi * x) ** 1.5)
        env = math.sin(math.pi * min(1.0, x * 1.25)) ** 2 if x < 0.8 else math.sin(math.pi * 0.8 * 1.25) ** 2
        env *= 1 - x * 0.85
        noise = rng.uniform(-1, 1)
        out.append(f(noise) * env + 0.25 * rub(noise) * env)
    return fade(normalise(out, 0.8), 0.01, 0.06)


def insurance():
    """A questioning chime: two bell tones, the second a fourth higher and bent upward at its end."""
    n = int(1.0 * RATE)
    out = [0.0] * n
    for start, freq, bend, level in ((0.0, 783.99, 0.0, 0.8), (0.28, 1046.5, 0.06, 1.0)):
        phase = [0.0, 0.0, 0.0]
        s0 = int(start * RATE)
        for k in range(s0, n):
            t = (k - s0) / RATE
            rise = 1 + bend * max(0.0, t - 0.25) / 0.4
            partials = ((1.0, 1.0, 0.55), (2.76, 0.35, 0.18), (5.4, 0.12, 0.07))
            s = 0.0
            for i, (ratio, amp, decay) in enumerate(partials):
                phase[i] += 2 * math.pi * freq * ratio * rise / RATE
                s += amp * math.exp(-t / decay) * math.sin(phase[i])
            attack = min(1.0, t / 0.004)
            out[k] += level * s * attack
    return fade(normalise(out, 0.75), 0.0, 0.08)


def clap():
    """Applause: a crowd of clappers at their own paces, a cheer of noise underneath, dying away."""
    rng = random.Random(20260102)
    length = 1.6
    n = int(length * RATE)
    mix = [0.0] * n
    for _ in range(26):
        centre = rng.uniform(700, 2200)
        q = rng.uniform(1.0, 2.0)
        gain = rng.uniform(0.5, 1.0)
        period = 1 / rng.uniform(3.8, 5.6)
        t = rng.uniform(0.0, period)
        stop = rng.uniform(1.1, 1.5)
        while t < stop:
            f = BandPass(centre * rng.uniform(0.92, 1.08), q)
            decay = rng.uniform(0.004, 0.008)
            loudness = gain * rng.uniform(0.7, 1.0) * min(1.0, 0.5 + t / 0.2) * max(0.2, 1 - (t / stop) ** 2 * 0.7)
            start = int(t * RATE)
            for i in range(int(0.04 * RATE)):
                k = start + i
                if k >= n:
                    break
                env = (i / 20 if i < 20 else 1.0) * math.exp(-i / (decay * RATE))
                mix[k] += loudness * f(rng.uniform(-1, 1) * env)
            t += period * rng.uniform(0.85, 1.15)
    wash = BandPass(1300, 0.7)
    for k in range(n):
        s = k / RATE
        mix[k] += wash(rng.uniform(-1, 1)) * 0.06 * min(1.0, s / 0.1) * max(0.0, 1 - s / 1.5)
    return fade(normalise(mix, 0.85), 0.005, 0.3)


def snore():
    """A snore: a slow rattling breath in, then a softer breath out."""
    rng = random.Random(20260103)
    n = int(2.0 * RATE)
    throat = BandPass(420, 2.5)
    nose = LowPass(700)
    breath = BandPass(900, 0.8)
    out = []
    phase = 0.0
    for k in range(n):
        t = k / RATE
        if t < 1.1:
            x = t / 1.1
            env = math.sin(math.pi * x) ** 0.8
            rattle = 27 + 6 * x
            phase += rattle / RATE
            # The soft palate flapping: a pulse per cycle, roughened by noise.
            pulse = math.exp(-((phase % 1.0) * 7)) - 0.15
            s = env * (throat(pulse * 1.2 + rng.uniform(-0.35, 0.35)) + 0.6 * nose(pulse))
        elif t < 1.25:
            s = 0.0
        else:
            x = (t - 1.25) / 0.75
            env = math.sin(math.pi * min(1.0, x)) * 0.45
            s = env * breath(rng.uniform(-1, 1))
        out.append(s)
    return fade(normalise(out, 0.8), 0.02, 0.1)


def hung():
    """The loser's horn: three falling notes and a long, wobbling last one."""
    notes = ((0.0, 0.34, 233.08), (0.38, 0.34, 220.0), (0.76, 0.34, 207.65), (1.14, 0.9, 196.0))
    n = int(2.1 * RATE)
    out = [0.0] * n
    for start, length, freq in notes:
        wah = BandPass(600, 1.6)
        bright = LowPass(2400)
        phase = 0.0
        s0 = int(start * RATE)
        m = int(length * RATE)
        last = length > 0.5
        for i in range(m):
            t = i / RATE
            f = freq * (1 + (0.025 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t / 0.2) if last else 0.0))
            if last:
                f *= 1 - 0.04 * (t / length)
            phase += f / RATE
            saw = 2 * (phase % 1.0) - 1
            # The mute opening on each note: the filter sweeps up from a dark vowel.
            wah.tune(350 + 1100 * min(1.0, t / 0.12) * (0.8 if last else 1.0))
            env = min(1.0, t / 0.03) * (1 - (t / length) ** 3 if not last else math.exp(-max(0.0, t - 0.5) * 3))
            k = s0 + i
            if k < n:
                out[k] += env * (wah(saw) * 1.4 + 0.3 * bright(saw))
    return fade(normalise(out, 0.8), 0.005, 0.15)


def explode():
    """A blast: a thump that drops in pitch, a roar of noise that darkens as it fades, and a few crackles."""
    rng = random.Random(20260105)
    n = int(1.5 * RATE)
    roar = LowPass(4000)
    body = LowPass(300)
    out = []
    phase = 0.0
    for k in range(n):
        t = k / RATE
        roar.tune(200 + 5000 * math.exp(-t / 0.12))
        noise = rng.uniform(-1, 1)
        phase += (35 + 60 * math.exp(-t / 0.08)) / RATE
        thump = math.sin(2 * math.pi * phase) * math.exp(-t / 0.35)
        s = 0.9 * roar(noise) * math.exp(-t / 0.45) + 0.7 * thump + 0.5 * body(noise) * math.exp(-t / 0.6)
        out.append(s * min(1.0, t / 0.002))
    for _ in range(14):
        start = int(rng.uniform(0.05, 0.9) * RATE)
        level = rng.uniform(0.2, 0.5) * math.exp(-start / RATE / 0.5)
        crack = [level * rng.uniform(-1, 1) * math.exp(-i / 40) for i in range(200)]
        mix_into(out, start, crack)
    return fade(normalise(out, 0.9), 0.0, 0.2)


def haha():
    """A mocking laugh: five breathy "ha"s, each a voiced vowel after a puff of breath, falling in pitch."""
    rng = random.Random(20260106)
    n = int(1.3 * RATE)
    out = [0.0] * n
    for j in range(5):
        start = 0.04 + j * 0.22
        pitch = 240 - j * 14
        length = 0.17 if j < 4 else 0.26
        formants = [BandPass(f, q) for f, q in ((780, 5.0), (1250, 7.0), (2550, 9.0))]
        gains = (1.0, 0.6, 0.25)
        breath = BandPass(1500, 0.9)
        phase = 0.0
        s0 = int(start * RATE)
        for i in range(int(length * RATE)):
            t = i / RATE
            x = t / length
            f = pitch * (1 + 0.12 * (1 - x)) * (1 + 0.01 * math.sin(2 * math.pi * 6 * t))
            phase += f / RATE
            # A glottal pulse: a sharp fall once per period.
            glottal = (1 - (phase % 1.0)) ** 3 - 0.25
            voice = sum(g * b(glottal) for g, b in zip(gains, formants))
            voiced = min(1.0, max(0.0, (t - 0.025) / 0.02)) * (1 - x) ** 0.7
            aspirated = math.exp(-t / 0.03) * 0.5
            k = s0 + i
            if k < n:
                out[k] += voiced * voice * 3 + aspirated * breath(rng.uniform(-1, 1))
    return fade(normalise(out, 0.8), 0.005, 0.08)


SOUNDS = {
    "whoosh.wav": whoosh,
    "insurance.wav": insurance,
    "clap.wav": clap,
    "snore.wav": snore,
    "hung-01.wav": hung,
    "Explode.wav": explode,
    "haha.wav": haha,
}


# --------------------------------------------------------------------------------------------------------------


def main(argv):
    return wavegen.run(argv, SOUNDS, FOLDER, RATE, "Synthesise the blackjack table's sounds.", "gen_sounds_blackjack.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
