#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming each file, when a C++ file of the tree differs from what clang-format makes of it with the
# repository's .clang-format. Exits 77 (skipped) when clang-format is not installed.
#   scripts/check_format.sh [source-folder]
# CHECK_FORMAT_JOBS sets the number of batches (the processors by default).
# Starting clang-format costs far more than checking a file, so the files go in one batch per processor, the
# batches side by side, each writing its findings to a file of its own (two batches writing to one pipe would
# mix their lines).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed: the format was not checked"
    exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t listed < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t listed < <(find . \( -name '.?*' -o -name 'build*' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
files=()
for f in "${listed[@]}"; do
    [ -f "$f" ] && files+=("$f")
done
if ((${#files[@]} == 0)); then
    echo "no C++ files to check"
    exit 0
fi

jobs=${CHECK_FORMAT_JOBS:-$(nproc 2>/dev/null || echo 4)}
per_batch=$(((${#files[@]} + jobs - 1) / jobs))
findings=$(mktemp -d)
trap 'rm -rf "$findings"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n "$per_batch" sh -c \
    'exec clang-format --dry-run --Werror --ferror-limit=1 "$@" 2>"$(mktemp "$0/batch.XXXXXX")"' "$findings" ||
    status=$?

# clang-format reports a file that differs as "<file>:<line>:<column>: error: code should be clang-formatted".
mapfile -t differ < <(cat "$findings"/batch.* |
    sed -n -E 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*$/\1/p' | sort -u)
if ((${#differ[@]})); then
    printf '%s differs from .clang-format: run clang-format -i on it\n' "${differ[@]}"
    exit 1
fi
if ((status != 0)); then
    # Not a difference of format: a file it could not read, or a .clang-format it could not use.
    cat "$findings"/batch.*
    echo "clang-format failed (status $status): the format was not checked"
    exit 1
fi
echo "${#files[@]} files follow .clang-format"
