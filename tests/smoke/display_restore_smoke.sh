#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The 800 x 600 switch on a real X server, and its undoing on every way out. Starts Xorg with the dummy video
# driver and a configuration that offers 1024x768 and 800x600, starts the launcher there, answers Yes to its
# display question and checks that the screen went to 800 x 600; then ends the launcher by its close button (a
# WM_DELETE_WINDOW message, as a window manager sends it), by SIGTERM and by SIGINT, and checks each time that it
# ended with status 0 and that the screen is back at 1024 x 768. SIGHUP (the end of the session) too.
#   display_restore_smoke.sh <quorrel program> <send_wm_delete program>
set -uo pipefail
program=$1
send_delete=$2

fail() {
    echo "FAIL: $*"
    exit 1
}

for tool in Xorg xrandr xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
[ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
    fail "the dummy video driver is missing (package xserver-xorg-video-dummy; scripts/setup.sh installs it)"

work=$(mktemp -d)
xorg_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$xorg_pid" ] && kill -TERM "$xorg_pid" 2>/dev/null && wait "$xorg_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 32768
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
    Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1024x768" "800x600"
        Virtual 1024 768
    EndSubSection
EndSection
Section "ServerLayout"
    Identifier "layout"
    Screen "screen"
EndSection
CONF

# Xorg picks a free display itself and writes its number once it accepts clients. A configuration file given by
# its full path and a log file of one's own are root's privilege: as another user (one who may use sudo too) the
# test is skipped, saying why, with the status CTest reads as skipped.
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: this test starts Xorg with its own configuration and log, which Xorg allows only for root;" \
        "run it as root: sudo ctest -R display_restored"
    exit 77
fi
Xorg -displayfd 3 -config "$work/xorg.conf" -logfile "$work/xorg.log" -noreset -nolisten tcp -novtswitch -sharevts \
    3>"$work/display" >"$work/xorg.out" 2>&1 &
xorg_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xorg_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "--- Xorg output"
    tail -n 30 "$work/xorg.out" "$work/xorg.log" 2>/dev/null
    fail "Xorg with the dummy driver did not start, so the display switch could not be tested"
fi
export DISPLAY=:$(head -n1 "$work/display")
echo "Xorg with the dummy driver runs on $DISPLAY"

screen_size() { xrandr --current | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
wait_for_size() {
    for _ in $(seq 100); do
        [ "$(screen_size)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# One run of the launcher ended in the given way: close, TERM or INT.
run_once() {
    local way=$1
    [ "$(screen_size)" = 1024x768 ] || fail "the screen is $(screen_size) before the run ($way), not 1024x768"
    local home=$work/home-$way
    mkdir -p "$home"
    XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config "$program" >"$home/out" 2>&1 &
    app_pid=$!

    # The question box and the launcher both carry the title "Quorrel"; the box is the smaller window.
    local box=""
    for _ in $(seq 300); do
        for id in $(xdotool search --onlyvisible --name '^Quorrel$' 2>/dev/null); do
            WIDTH=
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
            if [ -n "$WIDTH" ] && [ "$WIDTH" -lt 900 ]; then box=$id; fi
        done
        [ -n "$box" ] && break
        kill -0 "$app_pid" 2>/dev/null || fail "the launcher ended before it asked ($way): $(cat "$home/out")"
        sleep 0.1
    done
    [ -n "$box" ] || fail "the display question did not appear ($way)"
    timeout 10 xdotool windowfocus --sync "$box" || fail "the display question could not be given the focus ($way)"
    xdotool key Return
    wait_for_size 800x600 || fail "after Yes the screen is $(screen_size), not 800x600 ($way)"
    echo "$way: Yes switched the screen to 800x600"

    case $way in
    close)
        local launcher=""
        for _ in $(seq 100); do
            for id in $(xdotool search --onlyvisible --name '^Quorrel$' 2>/dev/null); do
                [ "$id" != "$box" ] && launcher=$id
            done
            [ -n "$launcher" ] && break
            sleep 0.1
        done
        [ -n "$launcher" ] || fail "the launcher window was not found"
        "$send_delete" "$launcher" || fail "could not ask the launcher to close"
        ;;
    TERM | INT | HUP)
        kill -"$way" "$app_pid"
        ;;
    esac

    timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the launcher did not end ($way)"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the launcher ended with status $status ($way): $(cat "$home/out")"
    wait_for_size 1024x768 || {
        local left
        left=$(screen_size)
        xrandr -s 1024x768 # the next run starts from the usual size
        fail "after the launcher ended ($way) the screen stayed at $left instead of 1024x768"
    }
    echo "$way: the launcher ended with status 0 and the screen is back at 1024x768"
}

run_once close
run_once TERM
run_once INT
run_once HUP
echo "the display was switched back on every way out"
