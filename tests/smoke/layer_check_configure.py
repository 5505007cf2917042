#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer checks as a real configure meets them. A small tree of the project's shape (the platform core, the
launcher, a game with its rules and window), configured by CMake with the project's cmake/Quorrel.cmake and
cmake/layers.txt, configures when sound and fails, naming the library and the link, for each way a declaration
once passed unseen: a link written as a generator expression, a link through an alias, a library under games/
that is not static. The same tree added to another build as a subfolder still configures, whatever that build
defines; and a build after a game folder is added takes the new game without a configure by hand.

Usage: layer_check_configure.py PROJECT_SOURCE_DIR
Needs cmake, ninja and a C++ compiler; standard library only.
"""

import os
import subprocess
import sys
import tempfile

WINDOW = """add_library(quorrel_a STATIC a.cpp)
target_link_libraries(quorrel_a PRIVATE quorrel_a_rules)
"""

# Each case: what it is, the lines added to games/a/CMakeLists.txt, and a piece of the fault the configure must
# fail with ("" for a tree that must configure).
CASES = [
    ("sound tree", "", ""),
    ("a link under a condition", "target_link_libraries(quorrel_a PRIVATE $<1:quorrel_launcher>)",
     "quorrel_a (window of games/a) declares the link $<1:quorrel_launcher>, a generator expression"),
    ("a link for the build tree only", "target_link_libraries(quorrel_a PUBLIC $<BUILD_INTERFACE:quorrel_launcher>)",
     "declares the link $<BUILD_INTERFACE:quorrel_launcher>, a generator expression"),
    ("a private link", "target_link_libraries(quorrel_a PRIVATE quorrel_launcher)",
     "quorrel_a (window of games/a) links quorrel_launcher (launcher), which its layer may not use"),
    ("a link through an alias",
     "add_library(Quorrel::Launcher ALIAS quorrel_launcher)\n"
     "target_link_libraries(quorrel_a PRIVATE Quorrel::Launcher)",
     "links quorrel_launcher (launcher) through the alias Quorrel::Launcher"),
    ("an alias named as the game's own library",
     "add_library(quorrel_a_play ALIAS quorrel_launcher)\ntarget_link_libraries(quorrel_a PRIVATE quorrel_a_play)",
     "links quorrel_launcher (launcher) through the alias quorrel_a_play"),
    ("its own rules through an alias",
     "add_library(A::Rules ALIAS quorrel_a_rules)\ntarget_link_libraries(quorrel_a PRIVATE A::Rules)", ""),
    ("an object library under games/",
     "add_library(quorrel_a_play OBJECT a.cpp)\ntarget_link_libraries(quorrel_a_play PRIVATE quorrel_launcher)",
     "games/a/CMakeLists.txt: quorrel_a_play is an object library"),
    ("a shared library under games/", "add_library(quorrel_a_store SHARED a.cpp)",
     "quorrel_a_store is a shared library"),
    ("an interface library under games/ named off the pattern",
     "add_library(quorrel_a_extra INTERFACE)\ntarget_link_libraries(quorrel_a_extra INTERFACE quorrel_launcher)",
     "quorrel_a_extra is named off the pattern"),
]


def write(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)


def small_tree(project, extra):
    return {
        "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(Small LANGUAGES CXX)\n"
                          "include(%s/cmake/Quorrel.cmake)\n"
                          "add_subdirectory(platform)\nadd_subdirectory(shell)\nadd_subdirectory(games)\n"
                          "quorrel_layer_checks()\n" % project,
        "platform/CMakeLists.txt": "add_library(quorrel_platform_core STATIC core.cpp core.h)\n",
        "platform/core.h": "#pragma once\nint core();\n",
        "platform/core.cpp": '#include "core.h"\nint core() { return 1; }\n',
        "shell/CMakeLists.txt": "add_library(quorrel_launcher STATIC launcher.cpp)\n",
        "shell/launcher.cpp": "int launcher() { return 2; }\n",
        "games/CMakeLists.txt": "quorrel_add_subfolders()\n",
        "games/a/CMakeLists.txt": "add_library(quorrel_a_rules STATIC a_rules.cpp)\n"
                                  "target_link_libraries(quorrel_a_rules PUBLIC quorrel_platform_core)\n" + WINDOW +
                                  extra + "\n",
        "games/a/a_rules.cpp": '#include "platform/core.h"\nint rules() { return core(); }\n',
        "games/a/a.cpp": "int window() { return 3; }\n",
    }


def run(*command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)


def configure(source, build):
    return run("cmake", "-S", source, "-B", build, "-G", "Ninja")


def said(piece, output):
    """Whether the output says the piece, however CMake wrapped its message's lines."""
    return " ".join(piece.split()) in " ".join(output.split())


def libraries_in(build):
    """The libraries the layer checks held, by the list they wrote."""
    with open(os.path.join(build, "include_check", "libraries.txt"), encoding="utf-8") as f:
        return {line.split("\t", 1)[0] for line in f if line.strip()}


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    project = os.path.realpath(argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for number, (label, extra, expected) in enumerate(CASES):
            source = os.path.join(scratch, "case%d" % number)
            write(source, small_tree(project, extra))
            result = configure(source, os.path.join(source, "build"))
            if expected and (result.returncode == 0 or not said(expected, result.stdout)):
                failures.append("%s: expected the configure to fail with '%s', got status %d:\n%s" % (
                    label, expected, result.returncode, result.stdout))
            if not expected and result.returncode != 0:
                failures.append("%s: expected the configure to pass, got:\n%s" % (label, result.stdout))

        # Added to another build, which has a library of its own that no layer holds, in a folder of its own.
        outer = os.path.join(scratch, "outer")
        write(outer, {
            "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(Outer LANGUAGES CXX)\n"
                              "add_library(outer_tool STATIC tool.cpp)\nadd_subdirectory(small)\n",
            "tool.cpp": "int tool() { return 4; }\n",
        })
        write(os.path.join(outer, "small"), small_tree(project, ""))
        build = os.path.join(outer, "build")
        result = configure(outer, build)
        if result.returncode != 0:
            failures.append("added to another build: expected the configure to pass, got:\n%s" % result.stdout)
        elif "outer_tool" in libraries_in(os.path.join(build, "small")):
            failures.append("added to another build: the layer checks held the other build's library outer_tool")

        # A game folder added to a configured tree: the next build configures again and holds its libraries.
        source = os.path.join(scratch, "new_game")
        write(source, small_tree(project, ""))
        build = os.path.join(source, "build")
        result = configure(source, build)
        if result.returncode == 0:
            write(source, {
                "games/b/CMakeLists.txt": "add_library(quorrel_b_rules STATIC b_rules.cpp)\n",
                "games/b/b_rules.cpp": "int b() { return 5; }\n",
            })
            built = run("cmake", "--build", build, "--target", "quorrel_include_check")
            if built.returncode != 0 or "quorrel_b_rules" not in libraries_in(build):
                failures.append("a game folder added: the build did not take its library quorrel_b_rules:\n%s" %
                                built.stdout)
        else:
            failures.append("a game folder added: the sound tree did not configure:\n%s" % result.stdout)

    for failure in failures:
        print("layer check configure: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("layer check configure: %d trees configured" % (len(CASES) + 2))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
