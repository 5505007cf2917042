#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures, under Xvfb, the time from start to the mapped window "Quorrel" (median of N runs), the resident
# memory once it is shown, and the CPU it uses while it sits idle with the background window. The map is awaited
# by wait_for_map, an X client that sleeps until the server reports it, so nothing else runs while a program starts.
#   bench/startup/measure_startup.sh <build-folder> [runs]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -s "$build" "$runs" <<'INNER'
build=$1; runs=$2
measure() {
    local program=$1 times=() ms pid
    for ((i = 0; i < runs; i++)); do
        read -r ms pid < <("$build/bench/startup/wait_for_map" Quorrel 30000 "$program" 2>/dev/null)
        [[ $ms == timeout ]] && { echo "$(basename "$program"): no window mapped" >&2; kill "$pid"; exit 1; }
        times+=("${ms%.*}")
        if ((i == runs - 1)); then
            sleep 2
            local rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
            local c0=$(awk '{print $14 + $15}' /proc/$pid/stat)
            sleep 5
            local c1=$(awk '{print $14 + $15}' /proc/$pid/stat)
            echo "$(basename "$program"): resident $((rss / 1024)) MiB, CPU ticks over 5 s idle: $((c1 - c0))"
        fi
        kill "$pid"
        while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    done
    local sorted=($(printf '%s\n' "${times[@]}" | sort -n))
    echo "$(basename "$program"): median start to mapped window ${sorted[$((runs / 2))]} ms over $runs runs"
}
measure "$build/bench/startup/empty_mdi_window"
measure "$build/app/quorrel"
INNER
