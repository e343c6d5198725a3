#!/usr/bin/env bash
# Builds the native Wheezle (the "native" CMake preset, build/native) and
# starts it.  Installs only what building and running it needs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" run
cd "$top"
cmake --preset native >/dev/null
cmake --build --preset native --target wheezle
exec "$top/build/native/wheezle" "$@"
