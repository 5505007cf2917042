#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (AddressSanitizer, UBSan, libFuzzer) and fuzzes each for a while, a few at
# once, then prints a table: target, executions, findings. Exits 1 when anything was found; the inputs that failed
# are left in <build>/findings/<target>/ (copy each into fuzz/regressions/<target>/ once its fault is mended).
#   fuzz/run.sh [-t seconds-per-target] [-r most-executions-per-target] [-j targets-at-once] [-w workers-per-target]
#               [-m longest-input] [-b build-folder] [-s] [target...]
# Defaults: 15 seconds each, no limit on executions, 2 at once, 1 worker, inputs up to 1024 bytes, build-fuzz, every
# target. With -w, each target runs in that many processes sharing its corpus, the executions divided among them
# and added up in the table. -s prints the table of the last round in the build folder without fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=15 runs=-1 jobs=2 workers=1 maxlen=1024 build=build-fuzz summary=0
while getopts "t:r:j:w:m:b:s" opt; do
    case $opt in
    t) seconds=$OPTARG ;;
    r) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    w) workers=$OPTARG ;;
    m) maxlen=$OPTARG ;;
    b) build=$OPTARG ;;
    s) summary=1 ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
case $build in /*) ;; *) build=$PWD/$build ;; esac

targets=("$@")
if ((${#targets[@]} == 0)); then
    for f in fuzz/corpus/*/; do targets+=("$(basename "$f")"); done
fi

if ((summary == 0)); then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
            -DQUORREL_FUZZ=ON -DQUORREL_BUILD_TESTS=OFF -DQUORREL_BUILD_BENCH=OFF >/dev/null
    fi
    cmake --build "$build" --target quorrel_fuzzers -j "${QUORREL_BUILD_JOBS:-3}" >/dev/null
fi

# Scratch files of the targets go to memory when it can hold them.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Flags of single targets. QSettings keeps a bounded cache of every file it read, so most settings store inputs end
# with more allocations than frees; libFuzzer takes each of those for a possible leak and scans the whole heap,
# which made the target twenty times slower. Leaks are still looked for when the target ends.
declare -A target_flags=([settings_store]="-detect_leaks=0")
# AddressSanitizer options of single targets. The settings store target allocates a great deal for each input:
# recording the stack of every allocation made it a third slower, and ASan keeps each new stack for good, so its
# resident memory grew by one or two KB an execution (past 2 GB in a long round). Without the stacks it runs at
# about 700 executions a second a worker and stays near 360 MB. A report still shows where a fault struck; run the
# failing input alone with the default options to see where its memory was allocated.
declare -A target_asan=([settings_store]="malloc_context_size=0")

root=$PWD
fuzz_one() {
    local t=$1 out=$build/fuzz-out/$1 rc=0 each=$runs parallel=()
    rm -rf "$out" && mkdir -p "$out/corpus" "$build/findings/$t"
    if ((workers > 1)); then
        # libFuzzer's own workers, each writing its log (fuzz-<n>.log) in the folder it starts in.
        ((runs < 0)) || each=$(((runs + workers - 1) / workers))
        parallel=(-jobs="$workers" -workers="$workers")
    fi
    # New inputs go to the build folder's corpus; the committed seeds are only read.
    # shellcheck disable=SC2086
    (cd "$out" && ASAN_OPTIONS=$ASAN_OPTIONS${target_asan[$t]:+:${target_asan[$t]}} "$build/fuzz/fuzz_$t" "$out/corpus" "$root/fuzz/corpus/$t" -max_total_time="$seconds" \
        -runs="$each" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$t/" ${target_flags[$t]:-} "${parallel[@]}" >"$out/log" 2>&1) || rc=$?
    echo "$rc" >"$out/rc"
}

if ((summary == 0)); then
    for t in "${targets[@]}"; do
        rm -rf "$build/findings/$t"
        while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
        fuzz_one "$t" &
    done
    wait
fi

# What a target's log says when it failed.
failure='property failed|ERROR: |runtime error|detected memory leaks'
printf '%-20s %14s %9s\n' target executions findings
failed=0
for t in "${targets[@]}"; do
    log=$build/fuzz-out/$t/log
    [ -f "$log" ] || continue
    # One log, or one a worker; the executions of the workers add up.
    logs=("$log")
    compgen -G "$build/fuzz-out/$t/fuzz-*.log" >/dev/null && logs=("$build"/fuzz-out/"$t"/fuzz-*.log)
    execs=0
    for l in "${logs[@]}"; do
        n=$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$l" | grep -o '[0-9]*$' | tail -1 || true)
        if [ -z "$n" ]; then
            execs=
            break
        fi
        execs=$((execs + n))
    done
    found=$( (find "$build/findings/$t" -type f 2>/dev/null || true) | wc -l)
    # A leak found when the target ends leaves no input behind, only a failed exit and its report.
    if ((found == 0)) && { [ "$(cat "$build/fuzz-out/$t/rc" 2>/dev/null || echo 0)" != 0 ] ||
        grep -a -q -E "$failure" "${logs[@]}"; }; then
        found=1
    fi
    # A target that ended without its statistics stopped in a way libFuzzer did not write an input for.
    if [ -z "$execs" ]; then
        execs=? found=$((found > 0 ? found : 1))
    fi
    printf '%-20s %14s %9s\n' "$t" "$execs" "$found"
    if ((found > 0)); then
        failed=1
        cat "${logs[@]}" | grep -a -m3 -E "$failure" | sed 's/^/    /' || true
    fi
done
exit $failed
