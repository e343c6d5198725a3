#!/usr/bin/env bash
# Builds everything and runs every test: the Windows build (run under Wine),
# the native build with AddressSanitizer and UndefinedBehaviorSanitizer,
# a plain native build for the tests in a real X server, and the web page
# (scripts/web.sh) for the tests in a real browser.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test
jobs=$(nproc)

windows="$top/build/windows"
cmake -S "$top" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/i686-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$windows" -j"$jobs"

native="$top/build/native"
cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=Release \
      -DWHEEZLE_WINDOWS_BUILD="$windows" >/dev/null
cmake --build "$native" -j"$jobs"

sanitized="$top/build/sanitized"
cmake -S "$top" -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DWHEEZLE_SANITIZE=ON >/dev/null
cmake --build "$sanitized" -j"$jobs"

web="$top/build/web"
"$top/scripts/web.sh" >/dev/null

status=0
echo "== sanitized native build: units and headless journeys"
(cd "$sanitized" && ctest --output-on-failure -j"$jobs" -L unit) || status=1
echo "== release builds: the real programs in a real X server and under Wine"
(cd "$native" && ctest --output-on-failure -j"$jobs" -L desktop) || status=1
echo "== the web page in Chromium"
(cd "$web" && ctest --output-on-failure -j"$jobs" -L web) || status=1
exit $status
