#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the windows benchmark under Xvfb with a session bus, as a desktop has, with its own empty user folders.
#   bench/windows/run.sh <build-folder> [--opens N] [--timings N] [--idle SECONDS] [--shared-memory] [window...]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
unset QT_QPA_PLATFORM
dbus-run-session -- xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" \
    "$build/bench/windows/windows_bench" "$@"
