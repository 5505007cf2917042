# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the smoke tests that meet the program over a live accessibility bus share (reader_bus_smoke.sh,
# orca_smoke.sh), sourced by each: `start_bus`, inside the X server, gives the test a work folder with the user's
# folders in it, a session D-Bus of its own (so that nothing of the machine's session answers) and the AT-SPI bus
# (at-spi-bus-launcher); `start_program` starts the program on it with its accessibility always on; `end_bus` ends
# the program and every server, children first, and removes the work folder, however the test ends.

fail() {
    echo "FAIL: $*"
    exit 1
}

work=""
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
# Ends a process of the test's own and waits for it, killing it after 10 s.
end_and_wait() {
    if [ -n "$1" ] && kill -TERM "$1" 2>/dev/null; then
        timeout 10 tail --pid="$1" -f /dev/null || kill -KILL "$1" 2>/dev/null
        wait "$1" 2>/dev/null
    fi
}
end_bus() {
    end_and_wait "$app_pid"
    [ -n "$launcher_pid" ] && end_tree "$launcher_pid"
    [ -n "$bus_pid" ] && kill -TERM "$bus_pid" 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}

start_bus() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "$launcher is missing (package at-spi2-core; scripts/setup.sh installs it)"
    command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (scripts/setup.sh installs it)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        fail "Python's AT-SPI binding is missing (packages gir1.2-atspi-2.0, python3-pyatspi; scripts/setup.sh)"

    work=$(mktemp -d)
    mkdir -p "$work/data" "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
    unset QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS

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
}

# start_program <program>: its output in $work/program.log.
start_program() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" >"$work/program.log" 2>&1 &
    app_pid=$!
}
