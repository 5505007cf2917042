# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of scripts/setup.sh: a temporary folder ($root, removed at exit) with a folder of stand-in
# commands ($fake, to put first on PATH) and a log the stand-ins write to ($log); `stand_in <name> <body>` writes one.
# $fail starts at 0 for the check to count its failures in.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail=0
fake=$root/bin
log=$root/log
mkdir -p "$fake"

stand_in() { # <name> <body>
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$fake/$1"
    chmod +x "$fake/$1"
}
