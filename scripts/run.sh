#!/usr/bin/env bash
# Builds the native Wheezle (the "native" CMake preset, build/native) and
# starts it.  Installs only what building and running it needs.
#   scripts/run.sh web    builds the web page and serves it on 127.0.0.1
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = web ]; then
    shift
    exec "$top/scripts/web.sh" serve "$@"
fi
"$top/scripts/setup.sh" run
cd "$top"
cmake --preset native >/dev/null
cmake --build --preset native --target wheezle
exec "$top/build/native/wheezle" "$@"
