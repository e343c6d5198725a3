#!/usr/bin/env bash
# Builds the native Wheezle and starts it.
#   scripts/run.sh web    builds the web page and serves it on 127.0.0.1
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = web ]; then
    shift
    exec "$top/scripts/web.sh" serve "$@"
fi
"$top/scripts/setup.sh" run
build="$top/build/native"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wheezle -j"$(nproc)"
exec "$build/wheezle" "$@"
