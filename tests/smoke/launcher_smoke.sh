#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the launcher under Xvfb, waits until its window "Quorrel" is mapped, then sends it SIGTERM: the
# launcher must close through its normal leaving (exit status 0), not die where it stands.
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
unset QT_QPA_PLATFORM
# An 800 x 600 screen: the launcher asks no display question there.
exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
    "$1" & pid=$!
    if ! timeout 30 xdotool search --sync --onlyvisible --name "^Quorrel$" >/dev/null; then
        echo "launcher window did not appear"
        kill -KILL "$pid" 2>/dev/null || true
        exit 1
    fi
    echo "launcher window mapped"
    kill -TERM "$pid"
    status=0
    timeout 20 tail --pid="$pid" -f /dev/null || { echo "launcher did not end after SIGTERM"; kill -KILL "$pid"; exit 1; }
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then echo "launcher ended with status $status after SIGTERM"; exit 1; fi
    echo "launcher closed normally after SIGTERM"' _ "$program"
