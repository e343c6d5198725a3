#!/usr/bin/env bash
# Fuzzes the readers of outside bytes (platform/resource/) with the
# libFuzzer targets of tests/fuzz, built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build of their own (build/fuzz).
#
#   scripts/fuzz.sh                  every target for 1,000,000 executions
#   scripts/fuzz.sh --runs N [T...]  N executions each, or only targets T
#   scripts/fuzz.sh --quick          every target for about 15 s from the
#                                    committed corpus, for CI
#   scripts/fuzz.sh --write-corpus   writes tests/fuzz/corpus afresh
#
# Each target starts from its committed seeds (tests/fuzz/corpus/<target>)
# and, in a full run, from what earlier runs found (build/fuzz/corpus).
# Per target it prints the executions, the coverage libFuzzer reached
# (cov: code edges, ft: features), the crashes, leaks and timeouts (inputs
# over 2 s: libFuzzer counts whole seconds), each kept in
# build/fuzz/artifacts/<target>/, and the inputs slower than 50 ms, which
# the targets measure themselves (tests/fuzz/timed_run.h), kept in
# build/fuzz/slow/<target>/.  The targets run side by side, at most six.
#
# Exit status: nonzero when any target crashed, leaked or timed out, and,
# in a full run, also when an input was slower than 50 ms.  (--quick does
# not fail on slow inputs: on a loaded machine 15 s of a shared CPU are no
# measure of speed.)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
all_targets=(res_image program_image dialog_template icon_group icon_image names)

mode=full
runs=1000000
quick_seconds=15
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --quick) mode=quick ;;
    --write-corpus) mode=corpus ;;
    --runs) runs=$2; shift ;;
    -h | --help) sed -n '2,25p' "$0"; exit 0 ;;
    *) targets+=("$1") ;;
    esac
    shift
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

"$top/scripts/setup.sh" test
build="$top/build/fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWHEEZLE_FUZZ=ON -DWHEEZLE_TESTS=ON >/dev/null
cmake --build "$build" -j8 --target fuzzers >/dev/null
bin="$build/tests/fuzz"

if [ $mode = corpus ]; then
    rm -rf "$top/tests/fuzz/corpus"
    "$bin/fuzz_seed_corpus" "$top/tests/fuzz/corpus"
    exit 0
fi

scratch=""
# shellcheck disable=SC2317  # run by the trap
cleanup() { [ -z "$scratch" ] || rm -rf "$scratch"; }
trap cleanup EXIT
if [ $mode = quick ]; then
    # Quick runs start from the committed seeds alone, so that CI sees the
    # same start every time.
    scratch=$(mktemp -d)
    corpus_root="$scratch/corpus"
    limit=("-max_total_time=$quick_seconds")
else
    corpus_root="$build/corpus"
    limit=(-runs="$runs")
fi

fuzz_one() {
    local target=$1
    local work="$corpus_root/$target" artifacts="$build/artifacts/$target" slow="$build/slow/$target"
    rm -rf "$artifacts" "$slow"
    mkdir -p "$work" "$artifacts" "$slow" "$build/logs"
    WHEEZLE_FUZZ_SLOW_DIR="$slow" "$bin/${target}_fuzzer" "${limit[@]}" -timeout=2 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$top/tests/fuzz/corpus/$target" \
        >"$build/logs/$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    running=$((running + 1))
    if [ $running -ge 6 ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
printf '%-16s %12s %6s %7s %8s %6s %9s %10s %12s\n' target executions cov ft crashes leaks timeouts 'slow>50ms' 'slowest ms'
for target in "${targets[@]}"; do
    log="$build/logs/$target.log"
    artifacts="$build/artifacts/$target"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
    cov=$(echo "$coverage" | awk '{print $2}')
    ft=$(echo "$coverage" | awk '{print $4}')
    timing=$(grep '^fuzz-timing: slow-units' "$log" | tail -1 || true)
    slow=$(echo "$timing" | awk '{print $3}')
    slowest=$(echo "$timing" | awk '{print $7}')
    crashes=$(find "$artifacts" -name 'crash-*' -o -name 'oom-*' -o -name 'deadly-*' | wc -l)
    leaks=$(find "$artifacts" -name 'leak-*' | wc -l)
    timeouts=$(find "$artifacts" -name 'timeout-*' | wc -l)
    printf '%-16s %12s %6s %7s %8s %6s %9s %10s %12s\n' "$target" "${executions:-?}" "${cov:-?}" "${ft:-?}" \
        "$crashes" "$leaks" "$timeouts" "${slow:-?}" "${slowest:-?}"
    if [ -z "$executions" ] || [ "$crashes" -gt 0 ] || [ "$leaks" -gt 0 ] || [ "$timeouts" -gt 0 ]; then
        status=1
        echo "  $target failed: see $log and $artifacts" >&2
    elif [ $mode = full ] && [ "${slow:-0}" != 0 ]; then
        status=1
        echo "  $target: inputs slower than 50 ms in $build/slow/$target" >&2
    fi
done
exit $status
