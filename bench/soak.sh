#!/usr/bin/env bash
# The soak: CYCLES (500) cycles of use of the native program in its own
# Xvfb on a real sound server, with what it holds printed (bench/soak.py),
# then the same cycles through the headless host in the sanitized build,
# where LeakSanitizer reports what was lost.  About twenty minutes.
#   bench/soak.sh [CYCLES]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test
build="${WHEEZLE_BUILD:-$top/build/native}"
sanitized="${WHEEZLE_SANITIZED_BUILD:-$top/build/sanitized}"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target wheezle -j8 >/dev/null
cmake -S "$top" -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DWHEEZLE_SANITIZE=ON >/dev/null
cmake --build "$sanitized" --target headless_journeys -j8 >/dev/null

PYTHONPATH="$top" /usr/bin/python3 -m bench.soak "$build/wheezle" "${1:-500}"

echo
echo "soak in the headless host (500 cycles), under LeakSanitizer:"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ASAN_OPTIONS=detect_leaks=1 "$sanitized/tests/headless/headless_journeys" --gtest_filter='Soak.*' >"$log" 2>&1 ||
    status=$?
grep -E '^\[ +(OK|FAILED) +\]|SUMMARY: .*leaked' "$log" || true
if grep -q 'LeakSanitizer: detected memory leaks' "$log"; then
    echo "LeakSanitizer found leaks:"
    sed -n '/LeakSanitizer/,$p' "$log" | head -60
else
    echo "LeakSanitizer: 0 leaks (exit status $status)"
fi
