#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a screen reader meets it over a live accessibility bus: Xvfb, a session D-Bus of its own, the
# AT-SPI bus (at-spi-bus-launcher) and the program with its accessibility always on, driven by
# reader_bus_drive.py (a press behind a modal box, a removed place, the events of one press, a hidden button and a
# disabled box, the focus as a game opens). Every server it starts is ended when it ends, however it ends.
#   reader_bus_smoke.sh <quorrel program>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=accessibility_bus.sh
. "$here/accessibility_bus.sh"

if [ "${1:-}" != inside ]; then
    program=$1
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs it)"
    # An 800 x 600 screen: the launcher asks no display question there.
    exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" "$0" inside "$program"
fi
program=$2

trap end_bus EXIT
start_bus
echo "accessibility bus runs"
start_program "$program"

status=0
timeout 150 /usr/bin/python3 -W ignore::DeprecationWarning "$here/reader_bus_drive.py" || status=$?
kill -0 "$app_pid" 2>/dev/null || {
    echo "the program ended during the drive:"
    cat "$work/program.log"
    status=1
}
[ "$status" -eq 124 ] && echo "FAIL: the drive did not end within 150 s"
exit "$status"
