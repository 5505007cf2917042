#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what `cmake --install` wrote, as its install_manifest.txt lists it, and then every folder of the install
# that is left empty, from the deepest up to the prefix (the folder above the installed bin/quorrel). The prefix
# itself goes too when it is left empty, except /usr/local and /usr, whose bin and share stay as well: the system
# made those.
#   scripts/uninstall.sh [build-folder]      (as the user who installed: root for /usr/local)
set -euo pipefail

build=${1:-build}
manifest=$build/install_manifest.txt
if [ ! -f "$manifest" ]; then
    echo "uninstall: $manifest not found: uninstall from the build folder that installed" >&2
    exit 1
fi

program=$(grep -m1 '/bin/quorrel$' "$manifest" || true)
if [ -z "$program" ]; then
    echo "uninstall: $manifest lists no bin/quorrel" >&2
    exit 1
fi
prefix=${program%/bin/quorrel}

# The folders that stay even when empty.
keep=()
case $prefix in
/usr/local | /usr) keep=("$prefix" "$prefix/bin" "$prefix/share") ;;
esac
kept() {
    local k
    for k in "${keep[@]}"; do
        [ "$1" = "$k" ] && return 0
    done
    return 1
}

# CMake writes the manifest without a line feed after its last line: `|| [ -n ... ]` reads that line too.
while IFS= read -r file || [ -n "$file" ]; do
    case $file in
    "$prefix"/*) rm -f -- "$file" ;;
    *) echo "uninstall: leaving $file, which lies outside $prefix" >&2 ;;
    esac
done <"$manifest"

# Every listed file's folders, deepest first, each removed when empty; the climb stops at the prefix.
while IFS= read -r folder || [ -n "$folder" ]; do
    while [ "$folder" != "$prefix" ] && [ "${folder#"$prefix"/}" != "$folder" ]; do
        kept "$folder" || rmdir -- "$folder" 2>/dev/null || break
        folder=${folder%/*}
    done
done < <(sed 's|/[^/]*$||' "$manifest" | sort -ru)
if ! kept "$prefix"; then
    rmdir -- "$prefix" 2>/dev/null || true
fi
