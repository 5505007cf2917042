#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher in a Wayland session, run by the compositor weston in a runtime folder of its own:
#   wayland_smoke.sh native <launcher_drive>    weston's headless back end; the launcher runs natively on
#                                                Wayland and every game opens through its menu item
#   wayland_smoke.sh xwayland <launcher_drive>  the same with XWayland; the launcher runs on its X server (as it
#                                                does where Qt's Wayland plugin is missing) and asks no display
#                                                question, told by the Wayland socket and without it
#   wayland_smoke.sh keys <launcher_drive>      weston's X11 back end in Xvfb, whose keyboard xdotool types on: the
#                                                falling-blocks game, native on Wayland, gets the keys (the
#                                                headless back end has no keyboard)
# (keys starts Xvfb and runs this script again inside it as keys-in-x.) Skipped (status 77) when weston is not
# installed; scripts/setup.sh installs it.
set -uo pipefail
mode=$1
drive=$2

fail() {
    echo "FAIL: $*"
    exit 1
}

command -v weston >/dev/null || {
    echo "SKIP: weston is not installed (scripts/setup.sh installs it), so the Wayland session was not tested"
    exit 77
}

if [ "$mode" = keys ]; then
    for tool in xvfb-run xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" keys-in-x "$drive"
fi

work=$(mktemp -d)
weston_pid=""
cleanup() {
    [ -n "$weston_pid" ] && kill -TERM "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The compositor's socket and the program's folders live in the test's own folder; nothing of the user's is read.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
socket=quorrel-smoke
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
[ "$mode" = keys-in-x ] || unset DISPLAY

# Starts weston with the given back end and options and waits for its socket (and, with --xwayland, for the X
# display it offers, which it writes to its log).
start_weston() {
    weston --no-config --idle-time=0 --socket="$socket" --log="$work/weston.log" "$@" >"$work/weston.out" 2>&1 &
    weston_pid=$!
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
        tail -n 20 "$work/weston.out" "$work/weston.log" 2>/dev/null
        fail "weston did not open its socket"
    fi
    echo "weston runs ($*)"
}

x_display() {
    for _ in $(seq 200); do
        local d
        d=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
        [ -n "$d" ] && echo "$d" && return 0
        sleep 0.05
    done
    return 1
}

# Runs the launcher drive with the given check and platform, its output shown; fails the test when it fails.
run_drive() {
    local status=0
    timeout 120 "$drive" "$@" >"$work/drive.out" 2>&1 || status=$?
    cat "$work/drive.out"
    if grep -q 'Could not find the Qt platform plugin "wayland"' "$work/drive.out"; then
        fail "Qt's Wayland plugin is missing (package qt6-wayland; scripts/setup.sh installs it)"
    fi
    [ "$status" -eq 0 ] || fail "the check '$*' failed (status $status)"
}

case $mode in
native)
    start_weston --backend=headless-backend.so --width=1024 --height=768
    WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland run_drive walk wayland
    ;;
xwayland)
    command -v Xwayland >/dev/null || fail "Xwayland is missing (package xwayland; scripts/setup.sh installs it)"
    start_weston --backend=headless-backend.so --width=1024 --height=768 --xwayland
    display=$(x_display) || fail "weston's XWayland gave no X display"
    echo "XWayland offers $display"
    WAYLAND_DISPLAY=$socket DISPLAY=$display QT_QPA_PLATFORM=xcb run_drive no-question xcb
    # Without the socket's name (a program started from a shell that lost it) XWayland is told by its outputs.
    DISPLAY=$display QT_QPA_PLATFORM=xcb run_drive no-question xcb
    ;;
keys-in-x)
    # Inside Xvfb: weston shows its screen as an X window and takes that window's keys as its seat's keyboard.
    start_weston --backend=x11-backend.so --use-pixman --width=1024 --height=768
    output=$(timeout 10 xdotool search --sync --class '^Weston Compositor$' | head -n1)
    [ -n "$output" ] || fail "weston's window was not found"
    # With the X focus on its window, weston hands its keyboard to the window it activates: the launcher's.
    timeout 10 xdotool windowfocus --sync "$output" || fail "weston's window could not be given the focus"
    WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland DISPLAY= timeout 120 "$drive" keys wayland >"$work/drive.out" 2>&1 &
    drive_pid=$!
    for _ in $(seq 400); do
        grep -qx ready "$work/drive.out" && break
        kill -0 "$drive_pid" 2>/dev/null || break
        sleep 0.05
    done
    grep -qx ready "$work/drive.out" || {
        kill "$drive_pid" 2>/dev/null
        cat "$work/drive.out"
        fail "the falling-blocks game did not open, or the launcher's window never got the keyboard"
    }
    xdotool key --delay 100 F2 period Right
    status=0
    wait "$drive_pid" || status=$?
    cat "$work/drive.out"
    [ "$status" -eq 0 ] || fail "the keys did not reach the falling-blocks game (status $status)"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "PASS"
