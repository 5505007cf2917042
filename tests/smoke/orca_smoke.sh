#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program with a real screen reader, Orca, over a live accessibility bus: Xvfb, a session D-Bus of its own, the
# AT-SPI bus (at-spi-bus-launcher), the program with its accessibility always on (and a second copy of it beside it,
# as players have) and Orca writing its debug log,
# driven by orca_drive.py with the keys a blind player presses (xdotool). What Orca speaks is read from the log's
# SPEECH OUTPUT lines: no sound is made, as Orca is given no speech server. Every server it starts is ended when it
# ends, however it ends. Skipped (77) where Orca is not installed.
#   orca_smoke.sh <quorrel program>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=accessibility_bus.sh
. "$here/accessibility_bus.sh"

if [ "${1:-}" != inside ]; then
    program=$1
    if ! command -v orca >/dev/null; then
        echo "SKIP: Orca is not installed (package orca; scripts/setup.sh check installs it)"
        exit 77
    fi
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs it)"
    command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"
    # An 800 x 600 screen: the launcher asks no display question there.
    exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" "$0" inside "$program"
fi
program=$2

orca_pid=""
second_pid=""
cleanup() {
    end_and_wait "$orca_pid"
    end_and_wait "$second_pid"
    end_bus
}
trap cleanup EXIT
start_bus
mkdir -p "$work/orca"
start_program "$program"
# A second copy of the program open beside the first, as players have one: the drive plays in the first, and the
# second's game going on behind is not heard.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >"$work/second.log" 2>&1 &
second_pid=$!
export QUORREL_PID=$app_pid QUORREL_SECOND_PID=$second_pid

# Orca's settings of its own: no speech server (its speech is only written to the log), no braille, no sounds.
cat >"$work/orca/user-settings.conf" <<'SETTINGS'
{
    "general": {"speechServerFactory": "", "enableBraille": false, "enableSound": false},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
SETTINGS
# Orca does not start while another Orca of the same user runs (it looks with pgrep): in a process namespace of its
# own it sees none, so neither a player's Orca nor another run of this test keeps it from starting. --kill-child ends
# it with the namespace's first process. Only root may make one outright; anyone else makes it in a user namespace of
# their own, keeping their own user id there: the buses know a client by its user id, and one mapped to root (as
# --map-root-user maps it) is refused by the accessibility bus of the real user.
isolate=()
for way in "--pid" "--user --map-current-user --pid"; do
    # shellcheck disable=SC2086
    if unshare $way --fork --mount-proc --kill-child true 2>/dev/null; then
        read -ra isolate <<<"unshare $way --fork --mount-proc --kill-child"
        break
    fi
done
# Orca writes its debug log through a buffer it never flushes; it is run with that file opened a line at a time, so
# that the drive reads each line as it is spoken.
PYTHONUNBUFFERED=1 "${isolate[@]}" /usr/bin/python3 -c '
import builtins, runpy, sys
sys.argv[0] = "orca"
def by_line(file, mode="r", *rest, **named):
    return builtins.open(file, mode, 1, *rest, **named)
runpy.run_path(sys.argv.pop(1), {"open": by_line}, "__main__")
' "$(command -v orca)" --user-prefs "$work/orca" --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
orca_pid=$!

status=0
timeout 240 /usr/bin/python3 -W ignore::DeprecationWarning "$here/orca_drive.py" "$work/orca.log" || status=$?
kill -0 "$app_pid" 2>/dev/null || {
    echo "the program ended during the drive:"
    cat "$work/program.log"
    status=1
}
kill -0 "$second_pid" 2>/dev/null || {
    echo "the second copy of the program ended during the drive:"
    cat "$work/second.log"
    status=1
}
kill -0 "$orca_pid" 2>/dev/null || {
    echo "Orca ended during the drive:"
    tail -20 "$work/orca.out"; tail -15 "$work/orca.log"
    status=1
}
[ "$status" -eq 124 ] && echo "FAIL: the drive did not end within 240 s"
if [ "$status" -ne 0 ] || [ -n "${ORCA_SMOKE_SHOW:-}" ]; then
    echo "--- what Orca spoke"
    grep -a "SPEECH OUTPUT\|bad content" "$work/orca.log" | sed 's/^[0-9:.]* - //' | tail -80
    echo "--- Orca's own output"
    tail -20 "$work/orca.out"; tail -15 "$work/orca.log"
fi
exit "$status"
