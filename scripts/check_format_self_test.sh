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
    # Six files in two batches of three: the check takes them in the order of their names.
    for n in $(seq 1 6); do
        printf '%s\n' "$good" >"$tree/sub/file$n.cpp"
    done
    (cd "$tree" && eval "$change")
    local got=pass
    CHECK_FORMAT_JOBS=2 "$check" "$tree" >"$work/out" 2>&1 || got=fail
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
case_ "the first file of the first batch and the last of the second differ" "./sub/file1.cpp
./sub/file6.cpp" "printf '%s\n' '$bad' >sub/file1.cpp; printf '#pragma once\nint x ;\n' >sub/file6.cpp"
case_ "one file differs, with a space in its name" "./sub/a header.h" "printf 'int  x;\n' >'sub/a header.h'"
case_ "a .clang-format clang-format cannot read" "fails unnamed" "echo 'NoSuchKey: 1' >.clang-format"

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
