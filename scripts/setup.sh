#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Quorrel needs that are missing, then configures and builds it.
#   scripts/setup.sh [build-folder] [extra cmake arguments...]
# Installing needs root, or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins qtkeychain-qt6-dev libgl-dev
    libx11-dev libxrandr-dev libxdamage-dev
    libgtest-dev libbenchmark-dev
    kdegames-card-data-kf5 fonts-liberation fonts-dejavu-core
    xvfb xauth xdotool dbus-daemon python3-aiosmtpd openssl appstream
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    xwayland
    clang libclang-rt-14-dev
    locales
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests read files under the Turkish and German locales (other letter cases, a decimal comma).
for name in tr_TR de_DE; do
    if ! locale -a 2>/dev/null | grep -qix "$name.utf-\?8"; then
        echo "Generating the locale $name.UTF-8"
        $([ "$(id -u)" -eq 0 ] || echo sudo) localedef -i "$name" -f UTF-8 "$name.UTF-8"
    fi
done

build=${1:-build}
shift || true
cmake -S . -B "$build" -G Ninja "$@"
cmake --build "$build" --parallel "$(nproc)"
