#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the maze chase's sounds into resources/music/Gobble/.

    gen_sounds_maze_chase.py            write the WAV files
    gen_sounds_maze_chase.py --check    regenerate in memory and compare with the files on disk; exit 1 on any
                                        difference

startMusic.wav and startMusicold.wav are the two variants' start tunes (the game's READY pause lasts 4.5 seconds,
so each tune is a little shorter); eatpill.wav is the short chomp of a pill; fruiteat.wav the rising chime of a
power pill, the fruit and the menu keys; ghosteat.wav the swoop of an eaten ghost; killed.wav the falling wail of a
lost life (the game stands still while it plays); extralife.wav the fanfare of an extra life. The output is 16-bit
mono PCM at 11025 Hz and depends on nothing but this script, so two runs give byte-identical files.
"""

import math
import sys
from pathlib import Path

import wavegen

RATE = 11025
ROOT = Path(__file__).resolve().parent.parent
MUSIC = ROOT / "resources" / "music"


def wav_bytes(samples):
    return wavegen.wav_bytes(samples, RATE)


def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def note_freq(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def normalise(out, level=0.7):
    peak = max(abs(s) for s in out) or 1.0
    out = [s * level / peak for s in out]
    # Short fades at both ends so nothing clicks.
    edge = min(len(out) // 4, int(0.004 * RATE))
    for i in range(edge):
        g = i / edge
        out[i] *= g
        out[-1 - i] *= g
    return out


def sweep(duration, freq_at, wave_fn, env_at):
    out = []
    phase = 0.0
    n = int(duration * RATE)
    for k in range(n):
        t = k / RATE
        phase += freq_at(t) / RATE
        out.append(wave_fn(phase) * env_at(t))
    return out


def melody(notes, beat, lead, bass_notes=None, lead_duty=0.5):
    """notes: (semitone from A4 or None for a rest, beats); bass likewise; both as long as each other."""
    def render(seq, fn, gain):
        out = []
        phase = 0.0
        for semi, beats in seq:
            n = int(beats * beat * RATE)
            f = note_freq(semi) if semi is not None else 0.0
            for k in range(n):
                t = k / RATE
                phase += f / RATE
                env = 0.0 if semi is None else min(1.0, t / 0.005) * math.exp(-t / (beats * beat * 1.2))
                out.append(fn(phase) * env * gain)
        return out

    a = render(notes, lambda p: lead(p, lead_duty), 0.6)
    if bass_notes:
        b = render(bass_notes, lambda p: triangle(p), 0.5)
        length = max(len(a), len(b))
        a += [0.0] * (length - len(a))
        b += [0.0] * (length - len(b))
        a = [x + y for x, y in zip(a, b)]
    return a


def start_music():
    # A bright tune in C major over a walking bass.
    c, d, e, f, g, a, b, c2 = 3, 5, 7, 8, 10, 12, 14, 15
    lead = [(c, 1), (g, 1), (e, 1), (g, 1), (c2, 1), (g, 1), (e, 2),
            (d, 1), (a, 1), (f, 1), (a, 1), (b, 1), (a, 1), (g, 2),
            (e, 1), (g, 1), (c2, 1), (b, 1), (a, 1), (g, 1), (f, 1), (e, 1),
            (d, 1), (e, 1), (f, 1), (d, 1), (c, 3), (None, 1)]
    bass = [(c - 24, 2), (g - 36, 2), (c - 24, 2), (g - 36, 2),
            (d - 24, 2), (a - 36, 2), (g - 36, 2), (g - 24, 2),
            (c - 24, 2), (e - 24, 2), (f - 24, 2), (g - 24, 2),
            (g - 36, 2), (g - 24, 2), (c - 24, 4)]
    return normalise(melody(lead, 0.125, square, bass, 0.25))


def start_music_old():
    # A plainer tune in A minor on one square-wave voice.
    notes = [(0, 1), (3, 1), (7, 1), (12, 1), (10, 1), (7, 1), (3, 2),
             (5, 1), (8, 1), (12, 1), (8, 1), (7, 1), (5, 1), (3, 2),
             (0, 1), (3, 1), (7, 1), (3, 1), (2, 1), (-2, 1), (0, 2),
             (7, 1), (5, 1), (3, 1), (2, 1), (0, 4)]
    return normalise(melody(notes, 0.13, square, None, 0.5))


def eat_pill():
    return normalise(sweep(0.09, lambda t: 320 + 5000 * t, triangle, lambda t: 1.0 - t / 0.09), 0.5)


def fruit_eat():
    out = []
    for semi in (0, 4, 7, 12, 16):
        out += sweep(0.06, lambda t, s=semi: note_freq(s + 3), lambda p: square(p, 0.3),
                     lambda t: math.exp(-t / 0.05))
    return normalise(out, 0.6)


def ghost_eat():
    return normalise(sweep(0.45, lambda t: 200 + 1800 * (t / 0.45) ** 2, lambda p: square(p, 0.4),
                           lambda t: 1.0 - 0.6 * t / 0.45), 0.55)


def killed():
    def freq(t):
        return (900 - 600 * t / 1.4) * (1 + 0.08 * math.sin(2 * math.pi * 9 * t))

    out = sweep(1.4, freq, triangle, lambda t: 1.0 - 0.8 * t / 1.4)
    out += sweep(0.25, lambda t: 120, lambda p: square(p, 0.5), lambda t: math.exp(-t / 0.08))
    return normalise(out, 0.7)


def extra_life():
    out = []
    for semi, length in ((7, 0.1), (11, 0.1), (14, 0.1), (19, 0.1), (14, 0.1), (19, 0.35)):
        out += sweep(length, lambda t, s=semi: note_freq(s), lambda p: square(p, 0.25),
                     lambda t, l=length: min(1.0, t / 0.004) * math.exp(-t / (l * 1.5)))
    return normalise(out, 0.6)


SOUNDS = {
    "startMusic.wav": start_music,
    "startMusicold.wav": start_music_old,
    "eatpill.wav": eat_pill,
    "fruiteat.wav": fruit_eat,
    "ghosteat.wav": ghost_eat,
    "killed.wav": killed,
    "extralife.wav": extra_life,
}


def main(argv):
    return wavegen.run(argv, SOUNDS, MUSIC / "Gobble", RATE, "Synthesise the maze chase's sounds.", "gen_sounds_maze_chase.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
