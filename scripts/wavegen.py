"""What the sound generators share: 16-bit mono PCM WAV encoding, whole-or-nothing writes, and the command line
that writes the sounds or (with --check) compares them with the committed files."""

import argparse
import io
import os
import struct
import sys
import tempfile
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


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
