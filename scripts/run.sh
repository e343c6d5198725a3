#!/usr/bin/env bash
# Builds the native Wheezle and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" run
build="$top/build/native"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wheezle -j"$(nproc)"
exec "$build/wheezle" "$@"
