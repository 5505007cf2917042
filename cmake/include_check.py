#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the libraries of the tree against the layers of cmake/layers.txt: what each declares it links, and what
each includes.

Usage:
    include_check.py declarations ROOT LAYERS MANIFEST          every library and declared link against the layers
                                                                (configure time)
    include_check.py includes ROOT BINARY MANIFEST [STAMP]      every include against the declared links (build
                                                                time); on success touch STAMP
    include_check.py --self-test                                break small trees in each way and expect each fault

The layers (LAYERS, cmake/layers.txt) say once which library may depend on which. The declarations check holds
every library the tree defines:
- it is a static library: the layers place static libraries, and each gets a link check; an object, shared, module
  or interface library is refused (but the object libraries Qt makes of a library's resources, which are that
  library's own code and never reach this check);
- it has its place in a layer: a library under games/ named off the pattern of a game's libraries is refused (it
  would lose its place, and the rules that come with it), as is any other library in no layer;
- every link it declares (public, private or interface) is to a library its layer may use. A link is checked as the
  library it names: through an alias, the library the alias stands for; CMake's own `$<LINK_ONLY:name>` of a
  private link, the library named. Any other generator expression is refused, as what it links is known only once
  the build is generated; so is the object files' expression qt_add_resources writes, but for the library's own
  resources. Each fault names the library, the dependency and the rule.

The link check of a library (a program linked with nothing but what the library declares) catches a library that
calls code it does not link, but not one that uses only what another library's header defines inline (a constant, a
template, an inline function): that builds and links, and yet the dependency is not declared. The includes check
reads each include directive of a library's files, however it is spelt (`#include`, `%:include`, GCC's
`#include_next` and `#import`, with a comment inside or continued on the next line), finds the file the compiler
would (a quoted name beside the including file, else from ROOT; a bracketed one from ROOT), and fails when that file
is a header of a library of the tree the including library does not link. What it cannot follow it refuses rather
than passes:
- an include whose name is a macro, as the file it names is known only to the compiler;
- a header of the tree that no library lists among its files (in a library's folder or in a folder without one):
  it belongs to no library, so anything could include it;
- a name found neither beside the includer nor from ROOT but that a file of the tree ends with: the compiler
  reaches it through an include directory other than ROOT, which the check does not follow.
A name found nowhere in the tree is the system's or a generated file's, and the compiler says when it is missing.
The build folder (BINARY) and any other folder holding a CMakeCache.txt are no part of the tree.

MANIFEST has one line per library, eight fields separated by tabs, the names in a field by ';': its name, its type
(STATIC_LIBRARY, OBJECT_LIBRARY, ...), its folder (from ROOT), the links it declares as written, its aliases among
them (alias=library), the object libraries of its own resources, the libraries it may use (what it links and what
those pass on, aliases resolved) and its files. cmake/Quorrel.cmake writes it.

Standard library only.
"""

import fnmatch
import os
import re
import sys
import tempfile

# A directive that includes a file as the compiler reads it: "#" or its other spelling "%:", then include, or GCC's
# include_next and import, which find and read a file the same way.
ANY_INCLUDE = re.compile(r"^\s*(?:#|%:)\s*(?:include|include_next|import)\b\s*(.*)$")
HEADER_NAME = re.compile(r'^(?:"([^"]+)"|<([^>]+)>)')
COMMENT = re.compile(r"/\*.*?\*/")
RESOURCE_OBJECTS = "$<TARGET_OBJECTS:$<TARGET_NAME:%s>>"
LAYERS_NAME = "cmake/layers.txt"
GAME = "<game>"
OWN = "own:"
STATIC = "STATIC_LIBRARY"


class Library:
    def __init__(self, folder, declared, uses, files, kind=STATIC, aliases=None, resources=()):
        self.folder = folder
        self.declared = declared
        self.uses = uses
        self.files = files
        self.kind = kind
        self.aliases = dict(aliases or {})
        self.resources = set(resources)


def _names(field):
    return [n for n in field.split(";") if n]


def read_manifest(path):
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, kind, folder, declared, aliases, resources, uses, files = line.split("\t")
            libraries[name] = Library(folder, _names(declared), set(_names(uses)),
                                      [os.path.realpath(p) for p in _names(files)], kind,
                                      dict(a.split("=", 1) for a in _names(aliases)), _names(resources))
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


KINDS = {"OBJECT_LIBRARY": "an object library", "SHARED_LIBRARY": "a shared library",
         "MODULE_LIBRARY": "a module library", "INTERFACE_LIBRARY": "an interface library"}


def split_expression(text):
    """(head, value) of `$<head:value>` when `text` is one whole generator expression, else None."""
    if not text.startswith("$<") or not text.endswith(">"):
        return None
    depth, colon, i = 0, None, 0
    while i < len(text):
        if text.startswith("$<", i):
            depth += 1
            i += 2
            continue
        if text[i] == ">":
            depth -= 1
            if depth == 0 and i != len(text) - 1:
                return None  # two expressions side by side, or text after one
        elif text[i] == ":" and depth == 1 and colon is None:
            colon = i
        i += 1
    if depth != 0 or colon is None:
        return None
    return text[2:colon], text[colon + 1:-1]


def linked(item, library):
    """What a declared link names: (the library's name, "") for a link the layers can check, (None, "") for the
    library's own resources, and (None, why) for one they cannot read."""
    parts = split_expression(item)
    if parts is None:
        if "$<" in item:
            return None, "a generator expression"
        return (None if item in library.resources else item), ""
    head, value = parts
    if head == "LINK_ONLY":
        return linked(value, library)  # CMake's own mark of a private link of a static library
    if value in {RESOURCE_OBJECTS % r for r in library.resources} and split_expression(head) is not None:
        return None, ""  # qt_add_resources: the object files of the library's own resources, on a condition
    return None, "a generator expression"


def check_declarations(libraries, layers):
    """One line per library the layers do not hold (one not static, or in no layer) and per declared link they do
    not allow or cannot read."""
    faults = []
    game_patterns = [p for patterns, _ in layers.values() for p in patterns if GAME in p]
    for name, library in sorted(libraries.items()):
        if library.kind != STATIC:
            faults.append("%s/CMakeLists.txt: %s is %s: every library of the tree is a static library, placed in a "
                          "layer of %s and linked whole by its link check (cmake/Quorrel.cmake)" % (
                              library.folder, name, KINDS.get(library.kind, library.kind), LAYERS_NAME))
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
        checked = set()
        for item in library.declared:
            parts = split_expression(item)
            if parts and parts[0] == "LINK_ONLY":
                item = parts[1]  # the same link as its public side: checked once
            dependency, why = linked(item, library)
            if (dependency or item) in checked:
                continue
            checked.add(dependency or item)
            if why:
                faults.append("%s declares the link %s, %s, which the layer check cannot read before the build is "
                              "generated: name the library itself" % (_described(name, layer, game), item, why))
                continue
            if dependency is None:
                continue
            through = ""
            if dependency in library.aliases:
                through = " through the alias %s" % dependency
                dependency = library.aliases[dependency]
            if dependency in libraries:
                used_layer, used_game = place(dependency, libraries[dependency].folder, layers)
                if used_layer is None:
                    continue  # said of the dependency itself
            else:
                used_layer, used_game = place(dependency, None, layers)
                if used_layer is None:
                    faults.append("%s links %s%s, which no layer of %s holds" % (
                        _described(name, layer, game), dependency, through, LAYERS_NAME))
                    continue
            if (used_layer, None) in allowed or (used_game and (used_layer, used_game) in allowed):
                continue
            rule = " ".join(OWN + u if own else u for u, own in layers[layer][1]) or "nothing"
            faults.append("%s links %s%s, which its layer may not use: %s may use %s, and what those may use (%s)" % (
                _described(name, layer, game), _described(dependency, used_layer, used_game), through, layer, rule,
                LAYERS_NAME))
    return faults


# ---- includes --------------------------------------------------------------------------------------------------

def tree_files(root, binary):
    """Every file of the tree by its real path: none in a folder whose name starts with ".", in the build folder
    or in any other folder that holds a CMakeCache.txt (another build folder)."""
    binary = os.path.realpath(binary) if binary else None
    files = set()
    for folder, subfolders, names in os.walk(root):
        if "CMakeCache.txt" in names or os.path.realpath(folder) == binary:
            subfolders[:] = []
            continue
        subfolders[:] = sorted(s for s in subfolders if not s.startswith("."))
        files.update(os.path.realpath(os.path.join(folder, n)) for n in names)
    return files


def logical_lines(lines):
    """The lines as the preprocessor reads its directives, each with the number of the line it starts on: a line
    that ends with a backslash goes on in the next, and a comment between /* and */ is a blank."""
    start, text = None, ""
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r\n")
        start = start or number
        if line.endswith("\\"):
            text += line[:-1]
            continue
        yield start, COMMENT.sub(" ", text + line)
        start, text = None, ""
    if start:
        yield start, COMMENT.sub(" ", text)


def check_includes(root, binary, libraries):
    """Returns one line per include that reaches a library its includer does not link, and per include the check
    cannot follow."""
    root = os.path.realpath(root)
    in_tree = tree_files(root, binary)
    owners = {}  # file -> libraries that list it
    for name, library in libraries.items():
        for path in library.files:
            owners.setdefault(path, set()).add(name)

    faults = []
    for name, library in sorted(libraries.items()):
        allowed = library.uses | {name}
        for path in library.files:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
            except OSError:
                continue  # a generated file that is not there yet
            where = "%s:%%d: %s includes" % (os.path.relpath(path, root), name)
            for number, line in logical_lines(lines):
                written = ANY_INCLUDE.match(line)
                if not written:
                    continue
                m = HEADER_NAME.match(written.group(1))
                if not m:
                    faults.append((where + " through a macro (%s), which the check cannot follow: write the "
                                   "header's name") % (number, written.group(1).strip()))
                    continue
                quoted, bracketed = m.groups()
                include = quoted or bracketed
                shown = '"%s"' % quoted if quoted else "<%s>" % bracketed
                target = _resolve(include, (os.path.dirname(path), root) if quoted else (root,))
                if target is None:
                    elsewhere = sorted(_with_owner(os.path.relpath(f, root), owners.get(f)) for f in in_tree
                                       if f.endswith(os.sep + os.path.normpath(include)))
                    if elsewhere:
                        faults.append((where + " %s, found neither beside it nor from the top of the tree: the "
                                       "compiler finds %s through another include directory, which the check does not "
                                       "follow; write its path from the top of the tree") % (
                                           number, shown, " or ".join(elsewhere)))
                    continue  # the system's or a generated file, or missing: the compiler says so
                if target not in in_tree:
                    continue  # generated in the build folder
                belongs = owners.get(target)
                if not belongs:
                    faults.append((where + " %s, a header of the tree that no library lists: add it to the files of "
                                   "its library") % (number, shown))
                elif not belongs & allowed:
                    faults.append((where + " %s, a header of %s, which it does not link") % (
                        number, shown, " or ".join(sorted(belongs))))
    return faults


def _with_owner(path, owners):
    return "%s (a header of %s)" % (path, " or ".join(sorted(owners))) if owners else path


def _resolve(include, bases):
    for base in bases:
        candidate = os.path.realpath(os.path.join(base, include))
        if os.path.isfile(candidate):
            return candidate
    return None


# ---- self-test -------------------------------------------------------------------------------------------------

def _self_test():
    # A tree in the tree's own layers (the real table): the platform core and services, the helpers, the launcher,
    # the score tables, two games (a and b) with their rules, and the table of games; a build folder inside it with
    # a generated header. Each case changes the sound tree in one way and names a piece of the fault it must
    # produce ("" for a change that must pass).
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
        "games/a/game.cpp": '#include "game.h"\n#include "detail.h"\n',
        "games/a/detail.h": "#pragma once\n",
        "games/b/b_rules.h": "#pragma once\n",
        "games/b/b_rules.cpp": '#include "b_rules.h"\n',
        "games/b/other.h": '#pragma once\n#include "b_rules.h"\n',
        "games/b/other.cpp": '#include "other.h"\n',
        "app/windows.cpp": '#include "shell/launcher.h"\n#include "games/a/game.h"\n#include "games/b/other.h"\n',
        "build/CMakeCache.txt": "",
        "build/generated/pictures.h": "#pragma once\n",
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
                      ["games/a/game.h", "games/a/game.cpp", "games/a/detail.h"]),
        "quorrel_b_rules": ("games/b", ["quorrel_platform_core"], ["games/b/b_rules.h", "games/b/b_rules.cpp"]),
        "quorrel_b": ("games/b", ["quorrel_b_rules", "quorrel_scores"], ["games/b/other.h", "games/b/other.cpp"]),
        "quorrel_game_windows": ("app", ["quorrel_launcher", "quorrel_scores", "quorrel_a", "quorrel_b"],
                                 ["app/windows.cpp"]),
    }

    def line(path, text):
        def change(files, libs):
            files[path] = files.get(path, "#pragma once\n") + text + "\n"
        return change

    def declare(library, *dependencies):
        return lambda files, libs: libs[library].declared.extend(dependencies)

    def add(library, folder, declared, path, kind=STATIC):
        def change(files, libs):
            files[path] = "#pragma once\n"
            libs[library] = Library(folder, list(declared), set(), [path], kind)
        return change

    def alias(library, name, target):
        return lambda files, libs: libs[library].aliases.__setitem__(name, target)

    def resources(library, *names):
        return lambda files, libs: libs[library].resources.update(names)

    def unlist(library, path):
        return lambda files, libs: libs[library].files.remove(path)

    def both(*changes):
        def change(files, libs):
            for c in changes:
                c(files, libs)
        return change

    qt_condition = "$<$<AND:$<NOT:$<BOOL:$<TARGET_PROPERTY:_qt_object_libraries_finalizer_mode>>>,$<BOOL:TRUE>>"
    cases = [
        ("sound tree", lambda files, libs: None, ""),
        # Includes.
        ("game uses the launcher", line("games/a/game.cpp", '#include "shell/launcher.h"'),
         '"shell/launcher.h", a header of quorrel_launcher'),
        ("game uses another game", line("games/a/game.h", '#include "games/b/other.h"'), "of quorrel_b,"),
        ("helper uses the launcher, from beside it", line("shell/helpers.cpp", '#include "launcher.h"'),
         "of quorrel_launcher"),
        ("core uses what uses it", line("platform/core.h", '#include "shell/helpers.h"'), "of quorrel_shell_helpers"),
        ("a header of another game's folder", line("games/b/other.cpp", '#include "games/a/detail.h"'),
         "of quorrel_a,"),
        ("a path that climbs out and back", line("games/a/game.cpp", '#include "../b/other.h"'), "of quorrel_b,"),
        ("game rules use the helpers in angle brackets", line("games/a/a_rules.cpp", "#include <shell/helpers.h>"),
         "<shell/helpers.h>, a header of quorrel_shell_helpers"),
        ("game uses another game in angle brackets", line("games/a/game.cpp", "#include <games/b/other.h>"),
         "<games/b/other.h>, a header of quorrel_b,"),
        ("a dependency's dependency", line("games/a/game.cpp", '#include "platform/core.h"'), ""),
        ("its own header in angle brackets", line("games/a/game.cpp", "#include <games/a/a_rules.h>"), ""),
        ("a system header in quotes", line("games/a/game.cpp", '#include "stdio.h"'), ""),
        ("a header generated in the build folder", line("games/a/game.cpp", '#include "generated/pictures.h"'), ""),
        ("a header its library does not list", unlist("quorrel_a", "games/a/detail.h"),
         'games/a/game.cpp:2: quorrel_a includes "detail.h", a header of the tree that no library lists'),
        ("a header in a folder without a library",
         both(line("common/shared.h", '#include "shell/launcher.h"'),
              line("games/a/a_rules.cpp", '#include "common/shared.h"')),
         '"common/shared.h", a header of the tree that no library lists'),
        ("an include through a macro",
         line("games/a/game.cpp", '#define LAUNCHER "shell/launcher.h"\n#include LAUNCHER'),
         "quorrel_a includes through a macro (LAUNCHER), which the check cannot follow"),
        ("an include through an added include directory", line("games/a/game.cpp", '#include "launcher.h"'),
         '"launcher.h", found neither beside it nor from the top of the tree: the compiler finds shell/launcher.h '
         '(a header of quorrel_launcher)'),
        ("an include spelt with the other spelling of #", line("games/a/game.cpp", '%:include "shell/launcher.h"'),
         '"shell/launcher.h", a header of quorrel_launcher'),
        ("GCC's #import", line("games/a/game.cpp", '#import "shell/launcher.h"'),
         '"shell/launcher.h", a header of quorrel_launcher'),
        ("GCC's #include_next", line("games/a/game.cpp", "#include_next <shell/launcher.h>"),
         "<shell/launcher.h>, a header of quorrel_launcher"),
        ("a comment inside the directive", line("games/a/game.cpp", '#/* the launcher */include "shell/launcher.h"'),
         '"shell/launcher.h", a header of quorrel_launcher'),
        ("a comment before the header's name", line("games/a/game.cpp", '#include /* it */ "shell/launcher.h"'),
         '"shell/launcher.h", a header of quorrel_launcher'),
        ("a directive continued on the next line", line("games/a/game.cpp", '#  \\\ninclude \\\n"shell/launcher.h"'),
         'games/a/game.cpp:3: quorrel_a includes "shell/launcher.h", a header of quorrel_launcher'),
        ("an include through an added include directory, in angle brackets",
         line("games/a/a_rules.cpp", "#include <b_rules.h>"),
         "finds games/b/b_rules.h (a header of quorrel_b_rules) through another include"),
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
        ("a private link, as CMake marks it", declare("quorrel_a", "$<LINK_ONLY:quorrel_launcher>"),
         "quorrel_a (window of games/a) links quorrel_launcher (launcher), which its layer may not use"),
        ("a private link of its own rules", declare("quorrel_a", "$<LINK_ONLY:quorrel_a_rules>"), ""),
        ("a link under a condition", declare("quorrel_a", "$<1:quorrel_launcher>"),
         "quorrel_a (window of games/a) declares the link $<1:quorrel_launcher>, a generator expression, which the "
         "layer check cannot read"),
        ("a link for the build tree only", declare("quorrel_a", "$<BUILD_INTERFACE:quorrel_launcher>"),
         "declares the link $<BUILD_INTERFACE:quorrel_launcher>, a generator expression"),
        ("a private mark around another expression", declare("quorrel_a", "$<LINK_ONLY:$<1:quorrel_launcher>>"),
         "a generator expression"),
        ("an expression cut in two by a list separator", declare("quorrel_a", "$<1:quorrel_launcher", "quorrel_b>"),
         "declares the link $<1:quorrel_launcher, a generator expression"),
        ("the object files of its own resources",
         both(resources("quorrel_a", "quorrel_a_resources_1"),
              declare("quorrel_a", qt_condition + ":$<TARGET_OBJECTS:$<TARGET_NAME:quorrel_a_resources_1>>>",
                      "quorrel_a_resources_1")), ""),
        ("the object files of another library's resources",
         declare("quorrel_a", qt_condition + ":$<TARGET_OBJECTS:$<TARGET_NAME:quorrel_launcher_resources_1>>>"),
         "a generator expression"),
        ("its own resources' expression beside another",
         both(resources("quorrel_a", "quorrel_a_resources_1"),
              declare("quorrel_a", "$<1:quorrel_launcher>" + qt_condition +
                      ":$<TARGET_OBJECTS:$<TARGET_NAME:quorrel_a_resources_1>>>")),
         "a generator expression"),
        ("the launcher through an alias",
         both(declare("quorrel_a", "Quorrel::Launcher"), alias("quorrel_a", "Quorrel::Launcher", "quorrel_launcher")),
         "quorrel_a (window of games/a) links quorrel_launcher (launcher) through the alias Quorrel::Launcher"),
        ("the launcher through an alias named as the game's play library",
         both(declare("quorrel_a", "$<LINK_ONLY:quorrel_a_play>"),
              alias("quorrel_a", "quorrel_a_play", "quorrel_launcher")),
         "links quorrel_launcher (launcher) through the alias quorrel_a_play"),
        ("its own rules through an alias",
         both(declare("quorrel_a", "A::Rules"), alias("quorrel_a", "A::Rules", "quorrel_a_rules")), ""),
        ("a library under games/ named off the pattern", add("quorrel_a_extra", "games/a", [], "games/a/extra.h"),
         "games/a/CMakeLists.txt: quorrel_a_extra is named off the pattern of a game's libraries: under games/a/ "
         "they are quorrel_a, quorrel_a_play, quorrel_a_rules, quorrel_a_solver or quorrel_a_store"),
        ("a game's library named for another game", add("quorrel_b_rules2", "games/a", [], "games/a/extra.h"),
         "quorrel_b_rules2 is named off the pattern"),
        ("a library in no layer", add("quorrel_extra", "shell", [], "shell/extra.h"), "quorrel_extra is in no layer"),
        ("a dependency no layer holds", declare("quorrel_a", "Foo::Bar"), "links Foo::Bar, which no layer"),
        ("a game's object library",
         add("quorrel_a_play", "games/a", ["quorrel_a_rules"], "games/a/play.h", "OBJECT_LIBRARY"),
         "games/a/CMakeLists.txt: quorrel_a_play is an object library: every library of the tree is a static library"),
        ("a game's shared library",
         add("quorrel_a_store", "games/a", ["quorrel_a_rules"], "games/a/store.h", "SHARED_LIBRARY"),
         "quorrel_a_store is a shared library"),
        ("a game's object library named off the pattern",
         add("quorrel_a_extra", "games/a", ["quorrel_launcher"], "games/a/extra.h", "OBJECT_LIBRARY"),
         "quorrel_a_extra is named off the pattern"),
        ("an interface library of the helpers", add("quorrel_shell_helpers2", "shell", [], "shell/extra.h",
                                                     "INTERFACE_LIBRARY"), "is an interface library"),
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
        libs = {name: Library(folder, list(declared), set(), list(paths))
                for name, (folder, declared, paths) in libraries.items()}
        change(files, libs)
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            for name, library in libs.items():
                library.uses = _closure(name, libs)
                library.files = [os.path.realpath(os.path.join(root, p)) for p in library.files]
            found = check_declarations(libs, layers) + check_includes(root, os.path.join(root, "build"), libs)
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
    """What a library of the self-test's tree may use: what it declares, and what those declare, on down, each
    through its aliases."""
    seen = set()
    stack = [libs[name].aliases.get(d, d) for d in libs[name].declared]
    while stack:
        item = stack.pop()
        if item not in seen:
            seen.add(item)
            if item in libs:
                stack.extend(libs[item].aliases.get(d, d) for d in libs[item].declared)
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
    if len(argv) in (5, 6) and argv[1] == "includes":
        faults = check_includes(argv[2], argv[3], read_manifest(argv[4]))
        for fault in faults:
            print(fault, file=sys.stderr)
        if faults:
            print("%d include(s) reach a library not linked or cannot be checked" % len(faults), file=sys.stderr)
            return 1
        if len(argv) == 6:
            with open(argv[5], "w", encoding="utf-8") as f:
                f.write("")
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
