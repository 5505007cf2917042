#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming each file, when a C++ file of the tree differs from what clang-format makes of it with the
# repository's .clang-format. Exits 77 (skipped) when clang-format is not installed.
#   scripts/check_format.sh [source-folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed: the format was not checked"
    exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . \( -name '.?*' -o -name 'build*' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
differ=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if ((${#differ[@]})); then
    printf '%s differs from .clang-format: run clang-format -i on it\n' "${differ[@]}"
    exit 1
fi
echo "${#files[@]} files follow .clang-format"
