#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every place that states the program's licence states the one the sources' SPDX lines name:
#  - the SPDX lines themselves agree on one identifier;
#  - the AppStream file's project_license is that identifier;
#  - the README and the About box say it in words, and so does any other text of the tree that names the licence
#    (help pages, documents): the same version, and "or later" exactly when the identifier says so;
#  - a short name anywhere in the tree ("GPL-2.0+", "GPLv2") is that identifier too.
#   licence_check.sh <source folder>
set -euo pipefail
src=$1
metainfo=$src/app/org.quorrel.Quorrel.metainfo.xml
problems=0
problem() {
    echo "$*"
    problems=$((problems + 1))
}

# The folders and files whose sources carry an SPDX line (those the tree holds).
spdx_places=()
for place in app bench cmake fuzz games platform resources scores scripts shell tests CMakeLists.txt play check .ci; do
    [ -e "$src/$place" ] && spdx_places+=("$src/$place")
done
stated=$(grep -rhoE --exclude-dir='build*' --exclude-dir=.git 'SPDX-License-Identifier: [A-Za-z0-9.+-]+' \
    "${spdx_places[@]}" | sed 's/.*: //' | sort -u)
if [ -z "$stated" ]; then
    echo "no source states its licence in an SPDX line"
    exit 1
fi
if [ "$(printf '%s\n' "$stated" | wc -l)" -ne 1 ]; then
    echo "the sources' SPDX lines state more than one licence:"
    echo "$stated"
    exit 1
fi
id=$stated

# What the identifier says in words: the licence's name, its version and whether later versions may be chosen.
case $id in
GPL-*) name="GNU General Public License" ;;
LGPL-*) name="GNU Lesser General Public License" ;;
AGPL-*) name="GNU Affero General Public License" ;;
*)
    echo "the SPDX lines state \"$id\", which this check cannot put into words"
    exit 1
    ;;
esac
version=$(sed -E 's/^[A-Z]+-([0-9]+)(\.[0-9]+)*.*/\1/' <<<"$id")
case $id in
*-or-later | *+) later=yes ;;
*) later=no ;;
esac

named=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$metainfo")
if [ -z "$named" ]; then
    problem "$metainfo names no project_license"
elif [ "$named" != "$id" ]; then
    problem "the AppStream file names \"$named\"; the sources' SPDX lines state \"$id\""
fi

# The texts that may state the licence: every text file of the tree but the licence itself and this check's own
# scripts, whose patterns name the licence without stating one.
scan=(grep -rI --exclude-dir='build*' --exclude-dir=.git --exclude=LICENSE --exclude='licence_check*.sh')

# Each statement in words of one file, one a line, as "<version> <later: yes|no>" or "none" for a name without a
# version. C++ string literals continued on the next line are joined, markup is dropped and blanks collapse.
statements() {
    perl -0777 -ne '
        s/"\s*\n\s*"//g;
        s/<[^>]*>/ /g;
        s/\s+/ /g;
        while (/\b(?:GNU )?(?:Lesser |Affero )?General Public License((?:[^.;]|\.\d)*)/g) {
            my $tail = $1;
            if ($tail =~ /\bversion (\d+)/) {
                my $v = $1;
                my $later = $tail =~ /\bor (?:\(at your option\) )?(?:any )?later\b/ ? "yes" : "no";
                print "$v $later\n";
            } else {
                print "none\n";
            }
        }' "$1"
}

mapfile -d '' prose < <("${scan[@]}" -lZ 'General Public License' "$src" || true)
for file in "${prose[@]}"; do
    shown=${file#"$src"/}
    while read -r said_version said_later; do
        if [ "$said_version" = none ]; then
            problem "$shown names the licence without its version; the SPDX lines state \"$id\""
        elif [ "$said_version" != "$version" ] || [ "$said_later" != "$later" ]; then
            words="version $said_version"
            [ "$said_later" = yes ] && words="$words or later"
            problem "$shown states the licence as $words; the SPDX lines state \"$id\""
        fi
    done < <(statements "$file")
done

# Short names outside the SPDX lines: "GPL-3.0-or-later", "GPL-2.0+", "GPLv2", "GPLv3+".
while IFS=$'\t' read -r file short; do
    agrees=no
    case $short in
    "$id") agrees=yes ;;
    *GPLv*)
        short_version=${short#*v}
        short_later=no
        [ "${short_version%+}" = "$short_version" ] || short_later=yes
        [ "${short_version%+}" = "$version" ] && [ "$short_later" = "$later" ] && agrees=yes
        ;;
    esac
    [ "$agrees" = yes ] || problem "${file#"$src"/} names the licence \"$short\"; the SPDX lines state \"$id\""
done < <("${scan[@]}" -HE '\b[AL]?GPL(v[0-9]|-[0-9])' "$src" | grep -v 'SPDX-License-Identifier:' |
    perl -ne 'my ($f, $l) = split(/:/, $_, 2);
        print "$f\t$1\n" while $l =~ /\b([AL]?GPL(?:v[0-9]+\+?|-[0-9]+(?:\.[0-9]+)*(?:-only|-or-later|\+)?))/g;' || true)

# The places that must state it in words.
for required in README.md shell/frm_about.cpp; do
    if [ ! -f "$src/$required" ] || [ -z "$(statements "$src/$required")" ]; then
        problem "$required does not state the licence"
    fi
done

if [ "$problems" -ne 0 ]; then
    echo "$problems statements of the licence disagree with \"$id\""
    exit 1
fi
echo "licence: $id, stated alike in the SPDX lines, the AppStream file, the README and the About box"
