#!/usr/bin/env bash
# Builds the web page, the native program and the benchmarks' own
# programs, then prints the page's figures beside the native ones
# (web_bench.py).  A few minutes.
#   bench/web_run.sh [--trials N]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test
"$top/scripts/web.sh" >/dev/null
build="${WHEEZLE_BUILD:-$top/build/native}"
benchbuild="${WHEEZLE_BENCH_BUILD:-$top/build/bench}"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wheezle -j8 >/dev/null
cmake -S "$top/bench" -B "$benchbuild" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$benchbuild" -j8 >/dev/null
exec env PYTHONPATH="$top" /usr/bin/python3 -m bench.web_bench "$top/build/web/page" "$build/wheezle" "$benchbuild" "$@"
