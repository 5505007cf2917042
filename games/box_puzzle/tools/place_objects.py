#!/usr/bin/env python3
"""Tries placements of movable objects on a hand-drawn terrain and keeps the hardest.

The terrain is a level block (15 rows of 20 characters) whose '+' marks the cells where objects may
stand; terrains/ holds the ones levels 23 to 25 were made on.
Each try puts the given objects (for example "jTtBBO") on random marked cells, asks `box_levels solve` for
the shortest solution, and keeps the placement only when the level is solvable and stops being solvable
without its crates, without its balls, without its teleports, or with its gratings turned into walls.
The longest solutions are printed, best first.

    place_objects.py <box_levels> <terrain.txt> <objects> <tries> <seed>
"""
import os
import random
import subprocess
import sys
import tempfile


def solve(binary, rows):
    with tempfile.NamedTemporaryFile('w', suffix='.box', delete=False) as f:
        f.write('level1\n' + '\n'.join(rows) + '\n')
        path = f.name
    try:
        out = subprocess.run([binary, 'solve', path, '1'], capture_output=True, text=True,
                             timeout=8).stdout.strip().split('\n')
    except subprocess.TimeoutExpired:
        return None
    finally:
        os.unlink(path)
    # The steps stand on the line before the count of positions.
    for i, line in enumerate(out):
        if line.endswith(' positions') and i > 0 and out[i - 1][:1].isdigit():
            return out[i - 1]
    return None


def without(rows, element):
    body = rows[1:]
    if element == 'T':
        body = [r.replace('T', ' ').replace('t', ' ') for r in body]
    elif element == '.':
        body = [r.replace('.', '=') for r in body]
    else:
        body = [r.replace(element, ' ') for r in body]
    return [rows[0]] + body


def main():
    binary, terrain, objects, tries, seed = sys.argv[1:6]
    random.seed(int(seed))
    template = open(terrain).read().rstrip('\n').split('\n')
    cells = [(r, c) for r, row in enumerate(template) for c, ch in enumerate(row) if ch == '+']
    base = [row.replace('+', ' ') for row in template]
    found = {}
    for _ in range(int(tries)):
        grid = [list(row) for row in base]
        for (r, c), ch in zip(random.sample(cells, len(objects)), objects):
            grid[r][c] = ch
        rows = [''.join(row) for row in grid]
        if tuple(rows) in found:
            continue
        steps = solve(binary, rows)
        if not steps:
            continue
        present = [e for e in 'BOT.' if any(e in r for r in rows[1:])]
        if all(solve(binary, without(rows, e)) is None for e in present):
            found[tuple(rows)] = steps
    for rows, steps in sorted(found.items(), key=lambda kv: -len(kv[1]))[:3]:
        print(len(steps), steps)
        print('\n'.join(rows))
        print()


if __name__ == '__main__':
    main()
