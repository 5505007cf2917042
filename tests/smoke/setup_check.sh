#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup.sh installs without a question, as root and through sudo: every apt-get it runs gets
# DEBIAN_FRONTEND=noninteractive (so debconf asks nothing, the keyboard layout included) and dpkg's options that keep
# a changed configuration file without asking. apt-get, sudo, dpkg-query, id and cmake are stand-ins on PATH that
# write down what they were given; the stand-in sudo clears the environment as sudo does.
#   setup_check.sh <source-folder>
set -euo pipefail
source=$1
. "$(dirname "$0")/stand_ins.sh"
stand_in dpkg-query 'exit 1' # nothing is installed
stand_in id '[ "${1:-}" = -u ] && echo "$FAKE_UID" || exec /usr/bin/id "$@"'
stand_in sudo "echo sudo >>'$log'; exec env -i PATH='$fake:/usr/bin:/bin' \"\$@\""
stand_in apt-get "echo \"apt-get \$* DEBIAN_FRONTEND=\${DEBIAN_FRONTEND-unset}\" >>'$log'"
stand_in cmake 'exit 0'

for uid in 0 1000; do
    : >"$log"
    if ! PATH="$fake:$PATH" FAKE_UID=$uid "$source/scripts/setup.sh" play "$root/build" >"$root/out" 2>&1; then
        echo "FAIL: setup.sh play as uid $uid failed:"
        cat "$root/out"
        fail=1
        continue
    fi
    runs=$(grep -c '^apt-get' "$log" || true)
    if [ "$runs" -ne 2 ]; then
        echo "FAIL: as uid $uid, apt-get ran $runs times (update and install expected):"
        cat "$log"
        fail=1
    fi
    if [ "$uid" -ne 0 ] && [ "$(grep -c '^sudo' "$log" || true)" -ne "$runs" ]; then
        echo "FAIL: as uid $uid, apt-get did not run through sudo:"
        cat "$log"
        fail=1
    fi
    while IFS= read -r run; do
        for wanted in DEBIAN_FRONTEND=noninteractive Dpkg::Options::=--force-confdef Dpkg::Options::=--force-confold; do
            case " $run " in
            *" $wanted "*) ;;
            *)
                echo "FAIL: as uid $uid, apt-get ran without $wanted: $run"
                fail=1
                ;;
            esac
        done
    done < <(grep '^apt-get' "$log")
    if ! grep -q '^apt-get .*install -y ' "$log"; then
        echo "FAIL: as uid $uid, apt-get install was not told yes: $(cat "$log")"
        fail=1
    fi
done
exit $fail
