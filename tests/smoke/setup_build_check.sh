#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup.sh makes a build folder of one kind whichever command comes first: a new folder, made by ./play or by
# ./check, is configured as a release build without debugging information (-O2, no -g), and a folder the other
# command made is built as it is, not configured again, so that ./play after ./check runs the same small program.
# cmake, apt-get, dpkg-query, locale and localedef are stand-ins on PATH; the stand-in cmake writes down what it was
# given and, when it configures, leaves a CMakeCache.txt as the real one does.
#   setup_build_check.sh <source-folder>
set -euo pipefail
source=$1
. "$(dirname "$0")/stand_ins.sh"
stand_in dpkg-query 'echo "install ok installed"' # everything is installed
stand_in apt-get 'exit 0'
stand_in locale 'printf "tr_TR.utf8\nde_DE.utf8\n"'
stand_in localedef 'exit 0'
stand_in cmake "printf 'cmake' >>'$log'; printf ' [%s]' \"\$@\" >>'$log'; echo >>'$log'
if [ \"\$1\" = -S ]; then mkdir -p \"\$4\" && touch \"\$4/CMakeCache.txt\"; fi"

# What the configure of a new folder must be given, and must not.
release=("[-DCMAKE_BUILD_TYPE=Release]" "[-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG]")

# Each case: the commands run in turn on one new folder, then whether the first configured it as a release build.
for order in "play" "check" "check play" "play check"; do
    : >"$log"
    build=$root/build-${order// /-}
    for what in $order; do
        if ! PATH="$fake:$PATH" "$source/scripts/setup.sh" "$what" "$build" >"$root/out" 2>&1; then
            echo "FAIL: $order: setup.sh $what failed:"
            cat "$root/out"
            fail=1
        fi
    done
    configures=$(grep -c '^cmake \[-S\]' "$log" || true)
    first=$(grep -m1 '^cmake \[-S\]' "$log" || true)
    for wanted in "${release[@]}"; do
        case $first in
        *"$wanted"*) ;;
        *)
            echo "FAIL: $order: the new folder was configured without $wanted: $first"
            fail=1
            ;;
        esac
    done
    # ./check configures again to add the tests (later arguments win); ./play on a folder made before does not.
    expected=1
    [ "$order" = "play check" ] && expected=2
    if [ "$configures" -ne "$expected" ]; then
        echo "FAIL: $order: configured $configures times, not $expected:"
        cat "$log"
        fail=1
    fi
    if grep '^cmake \[-S\]' "$log" | grep -q 'CMAKE_BUILD_TYPE=\(RelWithDebInfo\|Debug\)'; then
        echo "FAIL: $order: a build with debugging information was configured:"
        cat "$log"
        fail=1
    fi
done
exit $fail
