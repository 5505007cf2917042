#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the libraries of the tree against the layers of cmake/layers.txt: what each declares it links, and what
each includes.

Usage:
    include_check.py declarations ROOT LAYERS MANIFEST   every declared link against the layers (configure time)
    include_check.py includes ROOT MANIFEST [STAMP]      every include against the declared links (build time);
                                                         on success touch STAMP
    include_check.py --self-test                         break small trees in each way and expect each fault

The layers (LAYERS, cmake/layers.txt) say once which library may depend on which. The declarations check places
every library in its layer, fails for a library under games/ named off the pattern of a game's libraries (it
would lose its place, and the rules that come with it), and fails for every declared link that the library's
layer may not use, naming the library, the dependency and the rule.

The link check of a library (a program linked with nothing but what the library declares) catches a library
that calls code it does not link, but not one that uses only what another library's header defines inline (a
constant, a template, an inline function): that builds and links, and yet the dependency is not declared. The
includes check reads each `#include "..."` and `#include <...>` line of a library's sources and headers, finds
the file the compiler would (a quoted name beside the including file, else from ROOT; a bracketed one from
ROOT), and fails when that file belongs to a library of the tree the including library does not link. A header
no library lists belongs to the libraries with sources in its folder.

MANIFEST has one line per library, five fields separated by tabs, the names in a field by ';': its name, its
folder (from ROOT), the libraries it declares it links, the libraries it may use (those and what they pass on),
and its files. cmake/Quorrel.cmake writes it.

Standard library only.
"""

import fnmatch
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
LAYERS_NAME = "cmake/layers.txt"
GAME = "<game>"
OWN = "own:"


class Library:
    def __init__(self, folder, declared, uses, files):
        self.folder = folder
        self.declared = declared
        self.uses = uses
        self.files = files


def read_manifest(path):
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, folder, declared, uses, files = line.split("\t")
            libraries[name] = Library(folder, [d for d in declared.split(";") if d],
                                      set(filter(None, uses.split(";"))),
                                      [os.path.realpath(p) for p in files.split(";") if p])
    return libraries


# ---- layers ----------------------------------------------------------------------------------------------------

def read_layers(path):
    """The layers in the order of the table: name -> (library patterns, [(layer it may use, own game only)])."""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) < 3:
                raise ValueError("%s:%d: a row is a layer, its libraries and what it may use" % (path, number))
            uses = [] if fields[2:] == ["-"] else [
                (u[len(OWN):], True) if u.startswith(OWN) else (u, False) for u in fields[2:]]
            layers[fields[0]] = (fields[1].split(","), uses)
    for name, (_, uses) in layers.items():
        for used, _ in uses:
            if used not in layers:
                raise ValueError("%s: the layer %s may use %s, which is no layer" % (path, name, used))
    return layers


def game_of(folder):
    parts = folder.split("/")
    return parts[1] if len(parts) > 1 and parts[0] == "games" else None


def place(name, folder, layers):
    """The layer of a library defined in `folder` (None outside the tree) and its game, or None for the layer when no
    row holds it. A name matches a row's name before a row's pattern."""
    game = game_of(folder) if folder else None
    matched = None
    for layer, (patterns, _) in layers.items():
        for pattern in patterns:
            if GAME in pattern:
                if game and name == pattern.replace(GAME, game):
                    return layer, game
            elif "*" in pattern:
                if matched is None and fnmatch.fnmatchcase(name, pattern):
                    matched = layer
            elif name == pattern:
                return layer, game
    return matched, game


def reachable(layer, game, layers):
    """What a library of `layer` and `game` may use: (layer, game) pairs, the game None where any game's will do."""
    found = set()
    stack = [(layer, game)]
    while stack:
        current, current_game = stack.pop()
        for used, own in layers[current][1]:
            item = (used, current_game if own else None)
            if item not in found:
                found.add(item)
                stack.append(item)
    return found


def _described(name, layer, game):
    return "%s (%s of games/%s)" % (name, layer, game) if game and layer else "%s (%s)" % (name, layer)


def check_declarations(libraries, layers):
    """One line per library the layers do not place and per declared link they do not allow."""
    faults = []
    game_patterns = [p for patterns, _ in layers.values() for p in patterns if GAME in p]
    for name, library in sorted(libraries.items()):
        layer, game = place(name, library.folder, layers)
        if layer is None:
            if game:
                names = sorted(p.replace(GAME, game) for p in game_patterns)
                faults.append("%s/CMakeLists.txt: %s is named off the pattern of a game's libraries: under games/%s/ "
                              "they are %s or %s (%s)" % (library.folder, name, game, ", ".join(names[:-1]),
                                                          names[-1], LAYERS_NAME))
            else:
                faults.append("%s/CMakeLists.txt: %s is in no layer of %s: add it to the row of its layer" % (
                    library.folder, name, LAYERS_NAME))
            continue
        allowed = reachable(layer, game, layers)
        for dependency in library.declared:
            if dependency in libraries:
                used_layer, used_game = place(dependency, libraries[dependency].folder, layers)
                if used_layer is None:
                    continue  # said of the dependency itself
            else:
                used_layer, used_game = place(dependency, None, layers)
                if used_layer is None:
                    faults.append("%s links %s, which no layer of %s holds" % (
                        _described(name, layer, game), dependency, LAYERS_NAME))
                    continue
            if (used_layer, None) in allowed or (used_game and (used_layer, used_game) in allowed):
                continue
            rule = " ".join(OWN + u if own else u for u, own in layers[layer][1]) or "nothing"
            faults.append("%s links %s, which its layer may not use: %s may use %s, and what those may use (%s)" % (
                _described(name, layer, game), _described(dependency, used_layer, used_game), layer, rule,
                LAYERS_NAME))
    return faults


# ---- includes --------------------------------------------------------------------------------------------------

def check_includes(root, libraries):
    """Returns one line per include that reaches a library its includer does not link."""
    root = os.path.realpath(root)
    owners = {}  # file -> libraries that list it
    folder_owners = {}  # folder -> libraries with a file in it
    for name, library in libraries.items():
        for path in library.files:
            owners.setdefault(path, set()).add(name)
            folder_owners.setdefault(os.path.dirname(path), set()).add(name)

    faults = []
    for name, library in sorted(libraries.items()):
        allowed = library.uses | {name}
        for path in library.files:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
            except OSError:
                continue  # a generated file that is not there yet
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, bracketed = m.groups()
                bases = (os.path.dirname(path), root) if quoted else (root,)
                target = _resolve(quoted or bracketed, bases, root)
                if target is None:
                    continue  # the system's, generated, or missing: the compiler says so
                belongs = owners.get(target) or folder_owners.get(os.path.dirname(target), set())
                if belongs and not belongs & allowed:
                    written = '"%s"' % quoted if quoted else "<%s>" % bracketed
                    faults.append("%s:%d: %s includes %s, a header of %s, which it does not link" % (
                        os.path.relpath(path, root), number, name, written, " or ".join(sorted(belongs))))
    return faults


def _resolve(include, bases, root):
    for base in bases:
        candidate = os.path.realpath(os.path.join(base, include))
        if os.path.isfile(candidate):
            return candidate if candidate.startswith(root + os.sep) else None
    return None


# ---- self-test -------------------------------------------------------------------------------------------------

def _self_test():
    # A tree in the tree's own layers (the real table): the platform core and services, the helpers, the launcher,
    # the score tables, two games (a and b) with their rules, and the table of games. Each case changes the sound
    # tree in one way and names a piece of the fault it must produce ("" for a change that must pass).
    tree = {
        "platform/core.h": "#pragma once\n",
        "platform/core.cpp": '#include "core.h"\n',
        "platform/services.h": '#pragma once\n#include "platform/core.h"\n#include <QWidget>\n',
        "platform/services.cpp": '#include "services.h"\n',
        "shell/helpers.h": '#pragma once\n#include "platform/services.h"\n',
        "shell/helpers.cpp": '#include "helpers.h"\n',
        "shell/launcher.h": '#pragma once\n#include "helpers.h"\n',
        "shell/launcher.cpp": '#include "launcher.h"\n#include <vector>\n',
        "scores/table.h": '#pragma once\n#include "shell/helpers.h"\n',
        "scores/table.cpp": '#include "table.h"\n',
        "games/a/a_rules.h": '#pragma once\n#include "platform/core.h"\n',
        "games/a/a_rules.cpp": '#include "a_rules.h"\n#include <string>\n',
        "games/a/game.h": '#pragma once\n#include "a_rules.h"\n#include "scores/table.h"\n',
        "games/a/game.cpp": '#include "game.h"\n#include "unlisted.h"\n',
        "games/a/unlisted.h": "#pragma once\n",
        "games/b/b_rules.h": "#pragma once\n",
        "games/b/b_rules.cpp": '#include "b_rules.h"\n',
        "games/b/other.h": '#pragma once\n#include "b_rules.h"\n',
        "games/b/other.cpp": '#include "other.h"\n',
        "app/windows.cpp": '#include "shell/launcher.h"\n#include "games/a/game.h"\n#include "games/b/other.h"\n',
    }
    libraries = {
        "quorrel_platform_core": ("platform", [], ["platform/core.h", "platform/core.cpp"]),
        "quorrel_platform": ("platform", ["quorrel_platform_core", "Qt6::Widgets"],
                             ["platform/services.h", "platform/services.cpp"]),
        "quorrel_shell_helpers": ("shell", ["quorrel_platform", "Qt6::Widgets"],
                                  ["shell/helpers.h", "shell/helpers.cpp"]),
        "quorrel_launcher": ("shell", ["quorrel_shell_helpers"], ["shell/launcher.h", "shell/launcher.cpp"]),
        "quorrel_scores": ("scores", ["quorrel_shell_helpers"], ["scores/table.h", "scores/table.cpp"]),
        "quorrel_a_rules": ("games/a", ["quorrel_platform_core"], ["games/a/a_rules.h", "games/a/a_rules.cpp"]),
        "quorrel_a": ("games/a", ["quorrel_a_rules", "quorrel_scores", "quorrel_shell_helpers"],
                      ["games/a/game.h", "games/a/game.cpp"]),
        "quorrel_b_rules": ("games/b", ["quorrel_platform_core"], ["games/b/b_rules.h", "games/b/b_rules.cpp"]),
        "quorrel_b": ("games/b", ["quorrel_b_rules", "quorrel_scores"], ["games/b/other.h", "games/b/other.cpp"]),
        "quorrel_game_windows": ("app", ["quorrel_launcher", "quorrel_scores", "quorrel_a", "quorrel_b"],
                                 ["app/windows.cpp"]),
    }

    def line(path, text):
        return lambda files, libs: files.__setitem__(path, files[path] + text + "\n")

    def declare(library, *dependencies):
        return lambda files, libs: libs[library][1].extend(dependencies)

    def add(library, folder, declared, path):
        def change(files, libs):
            files[path] = "#pragma once\n"
            libs[library] = (folder, list(declared), [path])
        return change

    def both(*changes):
        def change(files, libs):
            for c in changes:
                c(files, libs)
        return change

    cases = [
        ("sound tree", lambda files, libs: None, ""),
        # Includes.
        ("game uses the launcher", line("games/a/game.cpp", '#include "shell/launcher.h"'),
         '"shell/launcher.h", a header of quorrel_launcher'),
        ("game uses another game", line("games/a/game.h", '#include "games/b/other.h"'), "of quorrel_b,"),
        ("helper uses the launcher, from beside it", line("shell/helpers.cpp", '#include "launcher.h"'),
         "of quorrel_launcher"),
        ("core uses what uses it", line("platform/core.h", '#include "shell/helpers.h"'), "of quorrel_shell_helpers"),
        ("unlisted header of another game's folder", line("games/b/other.cpp", '#include "games/a/unlisted.h"'),
         "of quorrel_a or quorrel_a_rules"),
        ("a path that climbs out and back", line("games/a/game.cpp", '#include "../b/other.h"'), "of quorrel_b,"),
        ("game rules use the helpers in angle brackets", line("games/a/a_rules.cpp", "#include <shell/helpers.h>"),
         "<shell/helpers.h>, a header of quorrel_shell_helpers"),
        ("game uses another game in angle brackets", line("games/a/game.cpp", "#include <games/b/other.h>"),
         "<games/b/other.h>, a header of quorrel_b,"),
        ("a dependency's dependency", line("games/a/game.cpp", '#include "platform/core.h"'), ""),
        ("its own header in angle brackets", line("games/a/game.cpp", "#include <games/a/a_rules.h>"), ""),
        ("a system header in quotes", line("games/a/game.cpp", '#include "stdio.h"'), ""),
        # Declarations.
        ("game window declares the launcher", declare("quorrel_a", "quorrel_launcher"),
         "quorrel_a (window of games/a) links quorrel_launcher (launcher), which its layer may not use"),
        ("game window declares another game", declare("quorrel_a", "quorrel_b"),
         "quorrel_a (window of games/a) links quorrel_b (window of games/b)"),
        ("game window declares another game's rules", declare("quorrel_a", "quorrel_b_rules"),
         "links quorrel_b_rules (rules of games/b)"),
        ("rules declare Qt6::Core and use QString",
         both(declare("quorrel_a_rules", "Qt6::Core"), line("games/a/a_rules.cpp", "#include <QString>")),
         "quorrel_a_rules (rules of games/a) links Qt6::Core (qt_core), which its layer may not use: rules may use"),
        ("rules declare the platform services", declare("quorrel_a_rules", "quorrel_platform"),
         "links quorrel_platform (platform)"),
        ("score tables declare a game", declare("quorrel_scores", "quorrel_b"), "quorrel_scores (scores) links"),
        ("helpers declare the launcher", declare("quorrel_shell_helpers", "quorrel_launcher"),
         "quorrel_shell_helpers (helpers) links quorrel_launcher"),
        ("a library under games/ named off the pattern", add("quorrel_a_extra", "games/a", [], "games/a/extra.h"),
         "games/a/CMakeLists.txt: quorrel_a_extra is named off the pattern of a game's libraries: under games/a/ "
         "they are quorrel_a, quorrel_a_play, quorrel_a_rules, quorrel_a_solver or quorrel_a_store"),
        ("a game's library named for another game", add("quorrel_b_rules2", "games/a", [], "games/a/extra.h"),
         "quorrel_b_rules2 is named off the pattern"),
        ("a library in no layer", add("quorrel_extra", "shell", [], "shell/extra.h"), "quorrel_extra is in no layer"),
        ("a dependency no layer holds", declare("quorrel_a", "Foo::Bar"), "links Foo::Bar, which no layer"),
        ("a game's play and store on its own rules and the platform",
         both(add("quorrel_a_play", "games/a", ["quorrel_a_rules"], "games/a/play.h"),
              add("quorrel_a_store", "games/a", ["quorrel_a_rules", "quorrel_platform"], "games/a/store.h"),
              declare("quorrel_a", "quorrel_a_play", "quorrel_a_store")), ""),
        ("a game's play on another game's rules",
         add("quorrel_a_play", "games/a", ["quorrel_b_rules"], "games/a/play.h"),
         "quorrel_a_play (play of games/a) links quorrel_b_rules (rules of games/b)"),
        ("the fuzz checks on every game's rules",
         add("quorrel_fuzz_checks", "fuzz", ["quorrel_a_rules", "quorrel_b_rules", "quorrel_platform"],
             "fuzz/checks.h"), ""),
    ]

    layers = read_layers(os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers.txt"))
    failures = []
    for label, change, expected in cases:
        files = dict(tree)
        libs = {name: (folder, list(declared), list(paths)) for name, (folder, declared, paths) in libraries.items()}
        change(files, libs)
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            manifest = {name: Library(folder, declared, _closure(name, libs),
                                      [os.path.realpath(os.path.join(root, p)) for p in paths])
                        for name, (folder, declared, paths) in libs.items()}
            found = check_declarations(manifest, layers) + check_includes(root, manifest)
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


def _closure(name, libs):
    """What a library of the self-test's tree may use: what it declares, and what those declare, on down."""
    seen = set()
    stack = list(libs[name][1])
    while stack:
        item = stack.pop()
        if item not in seen:
            seen.add(item)
            stack.extend(libs[item][1] if item in libs else [])
    return seen


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return _self_test()
    if len(argv) == 5 and argv[1] == "declarations":
        try:
            faults = check_declarations(read_manifest(argv[4]), read_layers(argv[3]))
        except ValueError as e:
            faults = [str(e)]
        for fault in faults:
            print(fault, file=sys.stderr)
        return 1 if faults else 0
    if len(argv) in (4, 5) and argv[1] == "includes":
        faults = check_includes(argv[2], read_manifest(argv[3]))
        for fault in faults:
            print(fault, file=sys.stderr)
        if faults:
            print("%d include(s) reach a library not linked" % len(faults), file=sys.stderr)
            return 1
        if len(argv) == 5:
            with open(argv[4], "w", encoding="utf-8") as f:
                f.write("")
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
