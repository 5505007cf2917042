#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Quorrel needs that are missing, then configures and builds it.
#   scripts/setup.sh play  [build-folder] [extra cmake arguments...]
#   scripts/setup.sh check [build-folder] [extra cmake arguments...]
# "play" installs what building and running the program needs and builds the program alone; "check" installs the
# test tools too (GoogleTest, Google Benchmark, X servers, the mail test server, clang for the fuzz targets) and
# builds everything: the program, the test suite and the benchmarks. Both work in a build folder the other
# configured, and both make a new one a release build without debugging information. Installing needs root, or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-}
case $what in
play | check) shift ;;
*)
    echo "usage: scripts/setup.sh play|check [build-folder] [extra cmake arguments...]" >&2
    exit 2
    ;;
esac

# Building the program.
build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev qtkeychain-qt6-dev libgl-dev
    libx11-dev libxrandr-dev
)
# Running it: Qt's platform plugins (X11 and Wayland), the card faces, the fonts.
run_packages=(
    qt6-qpa-plugins qt6-wayland
    kdegames-card-data-kf5 fonts-liberation fonts-dejavu-core
)
# The tests, the benchmarks and the fuzz targets: GoogleTest and Google Benchmark; the X servers, Wayland compositor
# and session bus the window and smoke tests start; the accessibility bus and its Python binding a smoke test drives
# the program through, and Orca, the screen reader a smoke test listens to (it runs headless with no speech server:
# what it speaks goes to its log; its package brings speech-dispatcher, which it is not given); the mail test server
# and its certificates; the AppStream check; clang with libFuzzer; clang-format, against which the suite checks the
# sources' format.
test_packages=(
    libgtest-dev libbenchmark-dev libxdamage-dev
    xvfb xauth xdotool dbus-daemon xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils weston xwayland
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-bin orca
    python3-aiosmtpd openssl appstream
    clang libclang-rt-14-dev clang-format
    locales
)

packages=("${build_packages[@]}" "${run_packages[@]}")
[ "$what" = check ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Installing asks nothing: debconf takes its defaults (the keyboard layout that keyboard-configuration would ask
    # for) and dpkg keeps a changed configuration file without asking. sudo clears the environment, so the setting
    # is given to apt-get through env, after sudo.
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Options::=--force-confdef
        -o Dpkg::Options::=--force-confold)
    $sudo "${apt[@]}" update
    $sudo "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi

# The tests read files under the Turkish and German locales (other letter cases, a decimal comma).
if [ "$what" = check ]; then
    for name in tr_TR de_DE; do
        if ! locale -a 2>/dev/null | grep -qix "$name.utf-\?8"; then
            echo "Generating the locale $name.UTF-8"
            $([ "$(id -u)" -eq 0 ] || echo sudo) localedef -i "$name" -f UTF-8 "$name.UTF-8"
        fi
    done
fi

build=${1:-build}
shift || true
# A new build folder, whichever command makes it, is a release build without debugging information (-O2, no -g):
# the player does not debug the program, the build is a third shorter, and ./play after ./check (or the other way
# round) builds and runs the same program from the same folder. Later arguments win, as -DCMAKE_BUILD_TYPE=Debug.
release=()
[ -f "$build/CMakeCache.txt" ] || release=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
if [ "$what" = play ]; then
    # The program alone. A new build folder leaves out the tests and benchmarks, whose packages ./play does not
    # install. One that ./check configured keeps its settings and tests (not built here).
    if ((${#release[@]})); then
        cmake -S . -B "$build" -G Ninja -DQUORREL_BUILD_TESTS=OFF -DQUORREL_BUILD_BENCH=OFF "${release[@]}" "$@"
    elif (($#)); then
        cmake -S . -B "$build" "$@"
    fi
    cmake --build "$build" --parallel "$(nproc)" --target quorrel
else
    # Everything, also in a build folder ./play configured without the tests; later arguments win.
    cmake -S . -B "$build" -G Ninja "${release[@]}" -DQUORREL_BUILD_TESTS=ON -DQUORREL_BUILD_BENCH=ON "$@"
    cmake --build "$build" --parallel "$(nproc)"
fi
