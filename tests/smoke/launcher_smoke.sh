#!/usr/bin/env bash
# Starts the launcher under Xvfb, waits until its window "Quorrel" is mapped, then ends it.
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
unset QT_QPA_PLATFORM
# An 800 x 600 screen: the launcher asks no display question there.
exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
    "$1" & pid=$!
    if timeout 30 xdotool search --sync --onlyvisible --name "^Quorrel$" >/dev/null; then
        echo "launcher window mapped"; status=0
    else
        echo "launcher window did not appear"; status=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit $status' _ "$program"
