# SPDX-License-Identifier: GPL-3.0-or-later
"""What the sound generators share: 16-bit mono PCM WAV encoding, whole-or-nothing writes, and the command line
that writes the sounds or (with --check) compares them with the committed files."""

import argparse
import io
import math
import os
import struct
import sys
import tempfile
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


class BandPass:
    """A two-pole band-pass filter (constant peak gain) with its own state, whose centre may be moved while it runs."""

    def __init__(self, centre, q, rate):
        self.rate = rate
        self.q = q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.tune(centre)

    def tune(self, centre, q=None):
        """Moves the band (and its width, when given), keeping the filter's state, so a sweep has no clicks."""
        if q is not None:
            self.q = q
        w = 2 * math.pi * centre / self.rate
        alpha = math.sin(w) / (2 * self.q)
        a0 = 1 + alpha
        self.b0 = alpha / a0
        self.b2 = -alpha / a0
        self.a1 = -2 * math.cos(w) / a0
        self.a2 = (1 - alpha) / a0

    def __call__(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade(samples, fade_in, fade_out, rate):
    """Raised-cosine fades at both ends, lengths in seconds."""
    n = len(samples)
    out = list(samples)
    a = int(fade_in * rate)
    b = int(fade_out * rate)
    for i in range(min(a, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def wav_bytes(samples, rate):
    """Samples in -1..1 as a 16-bit mono PCM WAV file."""
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767))))) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return buffer.getvalue()


def write_atomically(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=path.parent, prefix=path.name + ".")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def run(argv, sounds, base, rate, description, script):
    """Writes every sound of `sounds` (a relative path under `base` -> a function giving its samples), or with
    --check compares them with the files on disk; returns the exit status."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true", help="compare with the files on disk instead of writing")
    args = parser.parse_args(argv)
    failures = 0
    for rel, make in sounds.items():
        path = base / rel
        data = wav_bytes(make(), rate)
        if args.check:
            try:
                on_disk = path.read_bytes()
            except OSError as e:
                print(f"{path}: cannot read ({e.strerror})", file=sys.stderr)
                failures += 1
                continue
            if on_disk != data:
                print(f"{path}: differs from the generator's output; run scripts/{script}", file=sys.stderr)
                failures += 1
        else:
            write_atomically(path, data)
            print(f"wrote {path.relative_to(ROOT)} ({len(data)} bytes)")
    return 1 if failures else 0
