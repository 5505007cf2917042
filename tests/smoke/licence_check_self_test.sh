#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence check catches a wrong statement in each place that states the licence. Each case copies the places
# from the source folder into a folder of its own, changes one, and runs the check there.
#   licence_check_self_test.sh <licence_check.sh> <source folder>
set -uo pipefail
check=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

places=(app/org.quorrel.Quorrel.metainfo.xml README.md shell/frm_about.cpp shell/frm_about.h CMakeLists.txt
    resources/help/1001.html)

failures=0
# case <"pass", or what the check's complaint names> <what it shows> <shell commands run in the copy>
case_() {
    local expected=$1 what=$2 change=$3
    local tree=$work/tree
    rm -rf "$tree"
    for place in "${places[@]}"; do
        mkdir -p "$tree/$(dirname "$place")"
        cp "$src/$place" "$tree/$place"
    done
    (cd "$tree" && eval "$change")
    local got=pass
    "$check" "$tree" >"$work/out" 2>&1 || got=fail
    local right=yes
    if [ "$expected" = pass ]; then
        [ "$got" = pass ] || right=no
    else
        [ "$got" = fail ] && grep -qF -- "$expected" "$work/out" || right=no
    fi
    if [ "$right" = no ]; then
        echo "FAIL: $what: the check answered $got; expected: $expected"
        sed 's/^/  /' "$work/out"
        failures=$((failures + 1))
    else
        echo "ok: $what ($got)"
    fi
}

# The tag of the SPDX lines, written so that this file holds no SPDX line but its own.
tag="SPDX-License"
tag+="-Identifier"

case_ pass "the places as they stand" ":"
case_ "shell/frm_about.cpp states the licence as version 2 or later;" "the About box names an older version" \
    "sed -i 's/License, version [0-9]*/License, version 2/' shell/frm_about.cpp"
case_ "shell/frm_about.cpp states the licence as version 3;" "the About box leaves out \"or later\"" \
    "sed -i 's/ or any later version//; s/ or later//' shell/frm_about.cpp"
case_ "shell/frm_about.cpp does not state the licence" "the About box states no licence" \
    "sed -i 's/GNU General Public License, version [^.]*\./licence in the LICENSE file./' shell/frm_about.cpp"
case_ "README.md states the licence as version 2 or later;" "the README names an older version" \
    "sed -i 's/License, version [0-9]* or/License, version 2 or/' README.md"
case_ "README.md states the licence as version 3;" "the README leaves out the later versions" \
    "sed -i 's/ or (at your option) any later version//' README.md"
case_ "README.md does not state the licence" "the README states no licence" "sed -i '/General Public License/,+1d' README.md"
case_ "the AppStream file names \"GPL-2.0-or-later\"" "the AppStream file names another licence" \
    "sed -i 's:<project_license>.*</project_license>:<project_license>GPL-2.0-or-later</project_license>:' \
        app/org.quorrel.Quorrel.metainfo.xml"
case_ "names no project_license" "the AppStream file names none" "sed -i '/project_license/d' app/org.quorrel.Quorrel.metainfo.xml"
case_ "more than one licence" "one source's SPDX line states another licence" \
    "sed -i 's/$tag: .*/$tag: GPL-3.0-only/' shell/frm_about.h"
case_ "resources/help/1001.html states the licence as version 2 or later;" "a help page states an older version" \
    "sed -i 's:</body>:<p>Free software under the GNU General Public License, version 2 or later.</p></body>:' \
        resources/help/1001.html"
case_ "resources/help/1001.html names the licence without its version" "a help page names the licence without a version" \
    "sed -i 's:</body>:<p>Free software under the GNU General Public License.</p></body>:' resources/help/1001.html"
case_ pass "a help page states the same licence" \
    "sed -i 's:</body>:<p>Free software under the GNU General Public License, version 3 or any later version.</p></body>:' \
        resources/help/1001.html"
case_ "README.md names the licence \"GPLv2\"" "a document gives another short name" "echo 'Licence: GPLv2' >>README.md"
case_ pass "a document gives the same short name" "echo 'Licence: GPLv3+' >>README.md"

[ "$failures" -eq 0 ] || {
    echo "$failures cases went wrong"
    exit 1
}
echo "the licence check caught every wrong statement"
