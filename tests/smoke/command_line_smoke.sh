#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line, run where there is no display at all: --help and --version answer on standard
# output and end with 0; a mistyped option or a stray argument is refused with the usage on standard error and
# status 2. None of them starts the launcher, which could not start here. Started without them, the program says
# that no display was found and ends with status 1, as it does when the display it was given cannot be opened; it
# never aborts. A window system chosen explicitly that needs no display (offscreen) still starts the launcher.
#   command_line_smoke.sh <quorrel program> <version>
set -uo pipefail
program=$1
version=$2
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime

failures=0
# check <expected status> <what stdout must hold, or "" for nothing> <what stderr must hold, or ""> <args...>
check() {
    local status=$1 out=$2 err=$3
    shift 3
    local got=0
    timeout 10 "$program" "$@" >"$home/out" 2>"$home/err" || got=$?
    local problem=""
    [ "$got" -eq "$status" ] || problem="status $got, not $status"
    if [ -n "$out" ]; then
        grep -qF -- "$out" "$home/out" || problem="$problem; standard output lacks \"$out\""
    else
        [ ! -s "$home/out" ] || problem="$problem; standard output is not empty"
    fi
    if [ -n "$err" ]; then
        grep -qF -- "$err" "$home/err" || problem="$problem; standard error lacks \"$err\""
    else
        [ ! -s "$home/err" ] || problem="$problem; standard error is not empty"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: quorrel $*: ${problem#; }"
        sed 's/^/  out: /' "$home/out"
        sed 's/^/  err: /' "$home/err"
        failures=$((failures + 1))
    else
        echo "ok: quorrel $*"
    fi
}

check 0 "Usage: quorrel [options]" "" --help
check 0 "Usage: quorrel [options]" "" -h
check 0 "-platform <name>" "" --help
check 0 "quorrel $version" "" --version
check 0 "quorrel $version" "" -v
# Qt's own options, with their values, are let through to Qt.
check 0 "quorrel $version" "" -style Fusion --version
check 0 "quorrel $version" "" --style=Fusion -reverse --platform offscreen -v
check 0 "Usage: quorrel [options]" "" -qwindowgeometry 640x480 --help
check 2 "" "quorrel: unknown option '--bogus'" --bogus
check 2 "" "Usage: quorrel [options]" --bogus
check 2 "" "quorrel: unknown option '-x'" -x --help
check 2 "" "quorrel: unknown option '--versions'" --versions
check 2 "" "quorrel: unexpected argument 'tumble'" tumble
check 2 "" "quorrel: option '-platform' needs a value" -platform
check 2 "" "quorrel: option '--style' needs a value" --version --style

# No display: said plainly, with a status, before Qt is started.
check 1 "" "quorrel: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set"
check 1 "" "quorrel: no display found" -style Fusion
# A display named but not there, or a window system chosen that has nothing to open: Qt's warnings say why, the
# program says what it means, and it ends with a status instead of aborting.
nowhere=":$((4000 + RANDOM % 1000))"
while [ -e "/tmp/.X11-unix/X${nowhere#:}" ]; do nowhere=":$((4000 + RANDOM % 1000))"; done
DISPLAY=$nowhere check 1 "" "quorrel: no display could be opened (DISPLAY=$nowhere"
check 1 "" "quorrel: no display could be opened" -display "$nowhere"
QT_QPA_PLATFORM=xcb check 1 "" "quorrel: no display could be opened"
check 1 "" "quorrel: no display could be opened" -platform xcb
QT_QPA_PLATFORM=wayland check 1 "" "quorrel: no display could be opened"

# An explicitly chosen window system that needs no display starts the launcher; once it has set up its way of
# leaving on SIGTERM (the signal is caught), SIGTERM closes it normally.
starts() {
    "$program" "$@" >"$home/out" 2>"$home/err" &
    local pid=$! caught=no
    for _ in $(seq 600); do
        local mask
        mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null) || break
        [ -n "$mask" ] || break
        if (((0x$mask >> 14) & 1)); then # SIGTERM is signal 15
            caught=yes
            break
        fi
        sleep 0.05
    done
    if [ "$caught" = no ]; then
        echo "FAIL: quorrel $*: did not start (or never caught SIGTERM)"
        sed 's/^/  err: /' "$home/err"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        failures=$((failures + 1))
        return
    fi
    kill -TERM "$pid"
    local got=0
    wait "$pid" || got=$?
    if [ "$got" -ne 0 ] || grep -q "no display" "$home/err"; then
        echo "FAIL: quorrel $*: ended with status $got after SIGTERM"
        sed 's/^/  err: /' "$home/err"
        failures=$((failures + 1))
    else
        echo "ok: quorrel $* started and closed"
    fi
}
QT_QPA_PLATFORM=offscreen starts
starts -platform offscreen

# --version is exactly one line.
timeout 10 "$program" --version >"$home/out" 2>&1
if [ "$(cat "$home/out")" != "quorrel $version" ]; then
    echo "FAIL: quorrel --version printed \"$(cat "$home/out")\", not \"quorrel $version\""
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || {
    echo "$failures command lines went wrong"
    exit 1
}
echo "every command line answered as expected"
