#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the includes inside one folder point one way: the folder's files are given in their order, from the
bottom up (a header and its source file count as one pair, placed where the first of them is given), and a file
may include, of the folder's headers, only those of the pairs below its own; a source file its own header too.

Usage:
    include_order.py ROOT FOLDER FILE...   FILE as given in the folder's library, in order (from FOLDER)
    include_order.py --self-test           break small folders in each way and expect each fault

Prints each include that points up or sideways, with the file and line, and fails; prints nothing and passes
otherwise. Standard library only.
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def check(root, folder, files):
    root = os.path.realpath(root)
    folder = os.path.realpath(os.path.join(root, folder))
    # The folder's own files; a library's sources may name others (a precompiled header).
    files = [name for name in files if os.path.dirname(os.path.realpath(os.path.join(folder, name))) == folder]
    rank = {}  # stem -> place from the bottom
    for name in files:
        rank.setdefault(os.path.splitext(os.path.basename(name))[0], len(rank))
    faults = []
    for name in files:
        path = os.path.join(folder, name)
        stem, ext = os.path.splitext(os.path.basename(name))
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = None
            for base in (os.path.dirname(path), root):
                candidate = os.path.realpath(os.path.join(base, m.group(1)))
                if os.path.isfile(candidate):
                    target = candidate
                    break
            if target is None or os.path.dirname(target) != folder:
                continue  # not one of the folder's files
            included = os.path.splitext(os.path.basename(target))[0]
            if included not in rank:
                faults.append('%s:%d: includes "%s", which is not in the folder\'s order' % (name, number, m.group(1)))
            elif included == stem and ext != ".h":
                continue  # a source file's own header
            elif rank[included] >= rank[stem]:
                faults.append('%s:%d: includes "%s", which is not below %s in the folder\'s order' % (
                    name, number, m.group(1), stem))
    return faults


def _self_test():
    # A sound folder, from the bottom up: a < b < c; each case changes it in one way and names a piece of the fault
    # it must produce ("" for a change that must pass).
    tree = {
        "f/a.h": "#pragma once\n",
        "f/a.cpp": '#include "a.h"\n',
        "f/b.h": '#pragma once\n#include "a.h"\n',
        "f/b.cpp": '#include "b.h"\n#include "f/a.h"\n#include <vector>\n#include "other/x.h"\n',
        "f/c.h": "#pragma once\n",
        "f/c.cpp": '#include "c.h"\n#include "b.h"\n',
        "other/x.h": '#pragma once\n#include "f/c.h"\n',
    }
    order = ["a.cpp", "a.h", "b.cpp", "b.h", "c.cpp", "c.h"]
    cases = [
        ("sound folder", {}, order, ""),
        ("a source file includes a pair above it", {"f/a.cpp": '#include "a.h"\n#include "b.h"\n'}, order,
         'a.cpp:2: includes "b.h", which is not below a'),
        ("a header includes a pair above it, from the root", {"f/b.h": '#pragma once\n#include "f/c.h"\n'}, order,
         'b.h:2: includes "f/c.h", which is not below b'),
        ("two pairs include each other", {"f/a.cpp": '#include "a.h"\n#include "c.h"\n'}, order,
         'a.cpp:2: includes "c.h", which is not below a'),
        ("a header includes itself", {"f/c.h": '#pragma once\n#include "c.h"\n'}, order,
         'c.h:2: includes "c.h", which is not below c'),
        ("a header of the folder not in the order", {"f/d.h": "#pragma once\n", "f/c.cpp": '#include "d.h"\n'},
         order, 'c.cpp:1: includes "d.h", which is not in the folder'),
        ("the same folder in another order", {}, ["c.cpp", "c.h", "b.cpp", "b.h", "a.cpp", "a.h"],
         'includes "b.h", which is not below c'),
    ]
    failures = []
    for label, change, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**tree, **change}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            found = check(root, "f", files)
        if expected and not any(expected in fault for fault in found):
            failures.append("%s: expected a fault with '%s', got %s" % (label, expected, found))
        if not expected and found:
            failures.append("%s: expected no fault, got %s" % (label, found))
    for failure in failures:
        print("self-test: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("self-test: %d folders checked" % len(cases))
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return _self_test()
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(argv[1], argv[2], argv[3:])
    for fault in faults:
        print("%s/%s" % (argv[2], fault), file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
