#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every library includes only its own headers and those of the libraries it declares it depends on.

Usage:
    include_check.py ROOT MANIFEST [STAMP]   check the libraries MANIFEST lists; on success touch STAMP
    include_check.py --self-test             run the check on small broken trees and make sure it finds each fault

The link check (quorrel_link_check) catches a library that calls code it does not link, but not one that uses only
what another library's header defines inline (a constant, a template, an inline function): that builds and links,
and yet the dependency is not declared. This check reads each `#include "..."` line of a library's sources and
headers, finds the file the compiler would (beside the including file, else from ROOT), and fails when that file
belongs to a library of the tree the including library does not link. A header no library lists belongs to the
libraries with sources in its folder.

MANIFEST has one line per library: its name, the libraries it may use (its own declared dependencies and theirs),
and its files, the three fields separated by tabs and the names in a field by ';'. cmake/Quorrel.cmake writes it.

Standard library only.
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_manifest(path):
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, uses, files = line.split("\t")
            libraries[name] = (set(filter(None, uses.split(";"))),
                               [os.path.realpath(p) for p in files.split(";") if p])
    return libraries


def check(root, libraries):
    """Returns one line per include that reaches a library its includer does not link."""
    root = os.path.realpath(root)
    owners = {}  # file -> libraries that list it
    folder_owners = {}  # folder -> libraries with a file in it
    for name, (_, files) in libraries.items():
        for path in files:
            owners.setdefault(path, set()).add(name)
            folder_owners.setdefault(os.path.dirname(path), set()).add(name)

    faults = []
    for name, (uses, files) in sorted(libraries.items()):
        allowed = uses | {name}
        for path in files:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
            except OSError:
                continue  # a generated file that is not there yet
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = _resolve(m.group(1), os.path.dirname(path), root)
                if target is None:
                    continue  # generated, or missing: the compiler says so
                belongs = owners.get(target) or folder_owners.get(os.path.dirname(target), set())
                if belongs and not belongs & allowed:
                    faults.append("%s:%d: %s includes \"%s\", a header of %s, which it does not link" % (
                        os.path.relpath(path, root), number, name, m.group(1), " or ".join(sorted(belongs))))
    return faults


def _resolve(include, folder, root):
    for base in (folder, root):
        candidate = os.path.realpath(os.path.join(base, include))
        if os.path.isfile(candidate):
            return candidate if candidate.startswith(root + os.sep) else None
    return None


# ---- self-test -------------------------------------------------------------------------------------------------

def _self_test():
    # A tree of four libraries: core <- helpers <- game, and launcher <- helpers. Each case adds one line to one
    # file and names a piece of the fault it must produce ("" for a line that must pass).
    tree = {
        "core/core.h": "#pragma once\n",
        "core/core.cpp": '#include "core.h"\n',
        "shell/helpers.h": '#pragma once\n#include "core/core.h"\n',
        "shell/helpers.cpp": '#include "helpers.h"\n',
        "shell/launcher.h": '#pragma once\n#include "helpers.h"\n',
        "shell/launcher.cpp": '#include "launcher.h"\n#include <vector>\n',
        "games/a/game.h": '#pragma once\n#include "shell/helpers.h"\n',
        "games/a/game.cpp": '#include "game.h"\n#include "unlisted.h"\n',
        "games/a/unlisted.h": "#pragma once\n",
        "games/b/other.h": "#pragma once\n",
        "games/b/other.cpp": '#include "other.h"\n',
    }
    libraries = {
        "core": ([], ["core/core.h", "core/core.cpp"]),
        "helpers": (["core"], ["shell/helpers.h", "shell/helpers.cpp"]),
        "launcher": (["helpers", "core"], ["shell/launcher.h", "shell/launcher.cpp"]),
        "game": (["helpers", "core"], ["games/a/game.h", "games/a/game.cpp"]),
        "other": ([], ["games/b/other.h", "games/b/other.cpp"]),
    }
    cases = [
        ("sound tree", None, None, ""),
        ("game uses the launcher", "games/a/game.cpp", '#include "shell/launcher.h"', "of launcher"),
        ("game uses another game", "games/a/game.h", '#include "games/b/other.h"', "of other"),
        ("helper uses the launcher, from beside it", "shell/helpers.cpp", '#include "launcher.h"', "of launcher"),
        ("core uses what uses it", "core/core.h", '#include "shell/helpers.h"', "of helpers"),
        ("unlisted header of another game's folder", "games/b/other.cpp", '#include "games/a/unlisted.h"',
         "of game"),
        ("a path that climbs out and back", "games/a/game.cpp", '#include "../b/other.h"', "of other"),
        ("a dependency's dependency", "games/a/game.cpp", '#include "core/core.h"', ""),
        ("a system header in quotes", "games/a/game.cpp", '#include "stdio.h"', ""),
    ]
    failures = []
    for label, file, line, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in tree.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                if path == file:
                    text += line + "\n"
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            found = check(root, {name: (set(uses), [os.path.realpath(os.path.join(root, p)) for p in files])
                                 for name, (uses, files) in libraries.items()})
        if expected and not any(expected in fault for fault in found):
            failures.append("%s: expected a fault with '%s', got %s" % (label, expected, found))
        if not expected and found:
            failures.append("%s: expected no fault, got %s" % (label, found))
    for failure in failures:
        print("self-test: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("self-test: %d trees checked" % len(cases))
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return _self_test()
    if len(argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(argv[1], read_manifest(argv[2]))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("%d include(s) reach a library not linked" % len(faults), file=sys.stderr)
        return 1
    if len(argv) == 4:
        with open(argv[3], "w", encoding="utf-8") as f:
            f.write("")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
