#!/usr/bin/env bash
# Builds the native program and the benchmarks' own programs, then runs the
# benchmarks and prints their table.  Takes a few minutes.
#   bench/run.sh [--trials N] [--peers] [--load] [--latency-only] [--startup-only] [--accessibility-only] [--old REV]
# --old REV also builds the program at the git revision REV (in a work tree
# of its own, removed afterwards) and measures it beside this one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test
build="${WHEEZLE_BUILD:-$top/build/native}"
benchbuild="${WHEEZLE_BENCH_BUILD:-$top/build/bench}"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wheezle -j8 >/dev/null
cmake -S "$top/bench" -B "$benchbuild" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$benchbuild" -j8 >/dev/null

args=()
old=""
while [ $# -gt 0 ]; do
    if [ "$1" = --old ]; then
        old=$2
        shift 2
    else
        args+=("$1")
        shift
    fi
done
if [ -n "$old" ]; then
    oldtree=$(mktemp -d /tmp/wheezle-old.XXXXXX)
    trap 'git -C "$top" worktree remove --force "$oldtree"; rm -rf "$oldtree"' EXIT
    git -C "$top" worktree add --detach "$oldtree" "$old" >/dev/null
    cmake -S "$oldtree" -B "$oldtree/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$oldtree/build" --target wheezle -j8 >/dev/null
    args+=(--old "$oldtree/build/wheezle")
fi
PYTHONPATH="$top" /usr/bin/python3 -m bench.bench "$build/wheezle" "$benchbuild" "${args[@]}"
