#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program with a real screen reader, Orca, over a live accessibility bus: Xvfb, a session D-Bus of its own, the
# AT-SPI bus (at-spi-bus-launcher), the program with its accessibility always on and Orca writing its debug log,
# driven by orca_drive.py with the keys a blind player presses (xdotool). What Orca speaks is read from the log's
# SPEECH OUTPUT lines: no sound is made, as Orca is given no speech server. Every server it starts is ended when it
# ends, however it ends. Skipped (77) where Orca is not installed.
#   orca_smoke.sh <quorrel program>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*"
    exit 1
}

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

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "$launcher is missing (package at-spi2-core; scripts/setup.sh installs it)"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (scripts/setup.sh installs it)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    fail "Python's AT-SPI binding is missing (packages gir1.2-atspi-2.0, python3-pyatspi; scripts/setup.sh)"

work=$(mktemp -d)
bus_pid=""
launcher_pid=""
app_pid=""
orca_pid=""
# Ends a process and what it started (the AT-SPI bus and its registry under the launcher), children first.
end_tree() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        end_tree "$child"
    done
    kill -TERM "$1" 2>/dev/null
}
end_and_wait() {
    if [ -n "$1" ] && kill -TERM "$1" 2>/dev/null; then
        timeout 10 tail --pid="$1" -f /dev/null || kill -KILL "$1" 2>/dev/null
        wait "$1" 2>/dev/null
    fi
}
cleanup() {
    end_and_wait "$orca_pid"
    end_and_wait "$app_pid"
    [ -n "$launcher_pid" ] && end_tree "$launcher_pid"
    [ -n "$bus_pid" ] && kill -TERM "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/data" "$work/config" "$work/runtime" "$work/orca"
chmod 700 "$work/runtime"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS

# A session bus of the test's own, so that nothing of the machine's session answers.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid" ||
    fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
bus_pid=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS

"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 &&
        break
    kill -0 "$launcher_pid" 2>/dev/null || break
    sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 || {
    cat "$work/launcher.log"
    fail "the accessibility bus did not start"
}

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
app_pid=$!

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
