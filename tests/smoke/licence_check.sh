#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence the AppStream file names is the one every source file states in its SPDX line.
#   licence_check.sh <source folder>
set -euo pipefail
src=$1
metainfo=$src/app/org.quorrel.Quorrel.metainfo.xml

named=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$metainfo")
stated=$(grep -rhoE --exclude-dir='build*' --exclude-dir=.git 'SPDX-License-Identifier: [A-Za-z0-9.+-]+' \
    "$src"/app "$src"/bench "$src"/cmake "$src"/fuzz "$src"/games "$src"/platform "$src"/resources "$src"/scores \
    "$src"/scripts "$src"/shell "$src"/tests "$src"/CMakeLists.txt "$src"/play "$src"/check "$src"/.ci |
    sed 's/.*: //' | sort -u)

if [ -z "$named" ]; then
    echo "$metainfo names no project_license"
    exit 1
fi
if [ "$stated" != "$named" ]; then
    echo "the AppStream file names \"$named\"; the sources' SPDX lines state:"
    echo "$stated"
    exit 1
fi
echo "licence: $named"
