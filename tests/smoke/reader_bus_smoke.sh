#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a screen reader meets it over a live accessibility bus: Xvfb, a session D-Bus of its own, the
# AT-SPI bus (at-spi-bus-launcher) and the program with its accessibility always on, driven by
# reader_bus_drive.py (a press behind a modal box, a removed place, the events of one press, a hidden button and a
# disabled box, the focus as a game opens). Every server it starts is ended when it ends, however it ends.
#   reader_bus_smoke.sh <quorrel program>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*"
    exit 1
}

if [ "${1:-}" != inside ]; then
    program=$1
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs it)"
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
# Ends a process and what it started (the AT-SPI bus and its registry under the launcher), children first.
end_tree() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        end_tree "$child"
    done
    kill -TERM "$1" 2>/dev/null
}
cleanup() {
    if [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null; then
        timeout 10 tail --pid="$app_pid" -f /dev/null || kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    [ -n "$launcher_pid" ] && end_tree "$launcher_pid"
    [ -n "$bus_pid" ] && kill -TERM "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/data" "$work/config" "$work/runtime"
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
echo "accessibility bus runs"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
app_pid=$!

status=0
timeout 150 /usr/bin/python3 -W ignore::DeprecationWarning "$here/reader_bus_drive.py" || status=$?
kill -0 "$app_pid" 2>/dev/null || {
    echo "the program ended during the drive:"
    cat "$work/program.log"
    status=1
}
[ "$status" -eq 124 ] && echo "FAIL: the drive did not end within 150 s"
exit "$status"
