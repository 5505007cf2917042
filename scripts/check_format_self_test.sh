#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The format check fails on every file that differs, wherever it falls among the batches the check runs side by
# side, names those files and no others, and fails when clang-format cannot check at all. Each case writes a
# small tree with the repository's .clang-format and runs the check there. Exits 77 (skipped) without
# clang-format.
#   check_format_self_test.sh <check_format.sh> <source folder>
set -uo pipefail
check=$1
src=$2
command -v clang-format >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

good='int main() {
    return 0;
}'
bad='int  main( ){return 0;}'

failures=0
# case <what it shows> <"pass" or the files the complaint names, one per line> <commands run in the tree>
case_() {
    local what=$1 expected=$2 change=$3
    local tree=$work/tree
    rm -rf "$tree"
    mkdir -p "$tree/sub"
    cp "$src/.clang-format" "$tree/"
    # More files than processors, so that the check runs several batches.
    for n in $(seq 1 12); do
        printf '%s\n' "$good" >"$tree/sub/file$n.cpp"
    done
    (cd "$tree" && eval "$change")
    local got=pass
    "$check" "$tree" >"$work/out" 2>&1 || got=fail
    local named
    named=$(sed -n 's/ differs from \.clang-format: run clang-format -i on it$//p' "$work/out" | sort)
    local right=yes
    if [ "$expected" = pass ]; then
        [ "$got" = pass ] || right=no
    elif [ "$expected" = "fails unnamed" ]; then
        [ "$got" = fail ] && [ -z "$named" ] || right=no
    else
        [ "$got" = fail ] && [ "$named" = "$(printf '%s\n' "$expected" | sort)" ] || right=no
    fi
    if [ "$right" = no ]; then
        echo "FAIL: $what: the check answered $got; expected: $expected"
        sed 's/^/  /' "$work/out"
        failures=$((failures + 1))
    else
        echo "ok: $what ($got)"
    fi
}

case_ "every file formatted" pass ":"
case_ "the first file differs" "./sub/file1.cpp" "printf '%s\n' '$bad' >sub/file1.cpp"
case_ "the last file differs" "./sub/file12.cpp" "printf '%s\n' '$bad' >sub/file12.cpp"
case_ "files of different batches differ, one with a space in its name" "./sub/file2.cpp
./sub/a header.h" "printf '%s\n' '$bad' >sub/file2.cpp; printf 'int  x;\n' >'sub/a header.h'"
case_ "a header differs by its last line only" "./sub/last.h" "printf '#pragma once\nint x ;\n' >sub/last.h"
case_ "a .clang-format clang-format cannot read" "fails unnamed" "echo 'NoSuchKey: 1' >.clang-format"

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
