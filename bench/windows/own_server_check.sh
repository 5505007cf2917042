#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows benchmark measures the X server its windows are drawn on, by that server's own process. This starts
# an Xvfb of its own, then a stand-in that reads as another Xvfb of the same display (started after it, as another
# user's could be on a shared machine), and plays Tumble in a probe of the benchmark for a second: the probe must
# name the server started here as the one it measured, and report no CPU time below zero.
#   bench/windows/own_server_check.sh <windows_bench>
set -euo pipefail
bench=$1
command -v Xvfb >/dev/null || {
    echo "Xvfb is not installed"
    exit 77
}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM

# The server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
pids+=("$server")
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || {
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
}
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# Another process whose command reads as an Xvfb of the same display; it takes no CPU time. It is the system's
# Python itself: a "python3" found on PATH may be a wrapper that starts the interpreter under its own name, and the
# stand-in would then read as no Xvfb at all. Its command is checked, so that the check never passes without it.
(exec -a Xvfb /usr/bin/python3 -c 'import time; time.sleep(120)' -nolisten tcp "$DISPLAY") &
standin=$!
pids+=("$standin")
reads_as_xvfb() { [[ $command == "Xvfb "*" $DISPLAY " ]]; }
for _ in $(seq 50); do
    command=$(tr '\0' ' ' <"/proc/$standin/cmdline" 2>/dev/null || true)
    reads_as_xvfb && break
    sleep 0.1
done
reads_as_xvfb || {
    echo "the stand-in does not read as an Xvfb of $DISPLAY: $command"
    exit 1
}

coproc probe { exec "$bench" --probe tumble; }
pids+=("$probe_PID")
expect() {
    local line
    if ! read -r -t 60 line <&"${probe[0]}"; then
        echo "the probe said nothing more after: $1"
        exit 1
    fi
    echo "$line"
}
shown=$(expect "its start")
case $shown in shown\ *) ;; *)
    echo "the probe did not show Tumble: $shown"
    exit 1
    ;;
esac
echo "play 1" >&"${probe[1]}"
playing=$(expect "play 1")
played=$(expect "$playing")
echo "server started here: $server; the probe: $playing; $played"
if [ "$playing" != "playing $server" ]; then
    echo "the probe measured another X server than the one it is drawn on (process $server)"
    exit 1
fi
read -r _ seconds own xserver <<<"$played"
if ! awk -v s="$seconds" -v o="$own" -v x="$xserver" 'BEGIN { exit !(s > 0 && o >= 0 && x >= 0) }'; then
    echo "a figure that cannot be: played $seconds s, CPU $own ms/s, X server CPU $xserver ms/s"
    exit 1
fi
echo "measured the X server it is drawn on, process $server"
