#!/usr/bin/env bash
# Builds the native program and the benchmarks' own programs, then runs the
# benchmarks and prints their table.  Takes a few minutes.
#   bench/run.sh [--trials N] [--peers] [--load] [--latency-only] [--startup-only]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test
build="${WHEEZLE_BUILD:-$top/build/native}"
benchbuild="${WHEEZLE_BENCH_BUILD:-$top/build/bench}"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wheezle -j8 >/dev/null
cmake -S "$top/bench" -B "$benchbuild" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$benchbuild" -j8 >/dev/null
exec /usr/bin/python3 "$top/bench/bench.py" "$build/wheezle" "$benchbuild" "$@"
