#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/uninstall.sh against a real `cmake --install` of the build into a temporary prefix, and against installs
# laid out as it lays them out: every listed file and every folder the install made goes, up to and including a
# prefix of the program's own; a folder that holds another program's file stays, with that file.
#   uninstall_check.sh <source-folder> <build-folder>
set -euo pipefail
uninstall=$1/scripts/uninstall.sh
build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail=0

install_into() { # <prefix> <build-folder>: the files an install writes, and its manifest
    mkdir -p "$2"
    for f in bin/quorrel share/quorrel/resources/help/1001.html share/quorrel/resources/data/box/levels.dat \
        share/applications/org.quorrel.Quorrel.desktop share/metainfo/org.quorrel.Quorrel.metainfo.xml \
        share/icons/hicolor/scalable/apps/org.quorrel.Quorrel.svg; do
        mkdir -p "$1/$(dirname "$f")"
        touch "$1/$f"
        echo "$1/$f"
    done >"$2/install_manifest.txt"
}

# The build installed as a player installs it, into a prefix of its own. The install is asked for by its one
# component, so that CMake writes the manifest beside the build's own install_manifest.txt (that of a real install,
# which may be root's) instead of over it; the list is the same. CMake ends its last line without a line feed.
real=$root/installed
mkdir -p "$root/build0"
manifest=$build/install_manifest_Unspecified.txt
if ! cmake --install "$build" --prefix "$real" --component Unspecified >"$root/install.log" 2>&1; then
    echo "FAIL: cmake --install did not install the build:"
    cat "$root/install.log"
    exit 1
fi
mv "$manifest" "$root/build0/install_manifest.txt"
if [ -z "$(tail -c1 "$root/build0/install_manifest.txt")" ]; then
    echo "FAIL: the manifest cmake wrote ends with a line feed; the case of a last line without one is not met"
    fail=1
fi
"$uninstall" "$root/build0"
if [ -e "$real" ]; then
    echo "FAIL: left after uninstalling a real install: $(cd "$real" && find . | sort | tr '\n' ' ')"
    fail=1
fi

# A prefix of its own: nothing stays, the prefix neither.
install_into "$root/opt/quorrel" "$root/build1"
"$uninstall" "$root/build1"
if [ -e "$root/opt/quorrel" ]; then
    echo "FAIL: left under its own prefix: $(find "$root/opt/quorrel" | tr '\n' ' ')"
    fail=1
fi

# A shared prefix: another program's desktop entry keeps its folder; everything else of the install goes.
install_into "$root/shared" "$root/build2"
touch "$root/shared/share/applications/other.desktop"
"$uninstall" "$root/build2"
left=$(cd "$root/shared" && find . | sort | tr '\n' ' ')
if [ "$left" != ". ./share ./share/applications ./share/applications/other.desktop " ]; then
    echo "FAIL: a shared prefix kept: $left"
    fail=1
fi

# No manifest: a clear message and a failure.
if "$uninstall" "$root/nowhere" 2>/dev/null; then
    echo "FAIL: no manifest reported success"
    fail=1
fi
exit $fail
