#!/usr/bin/env bash
# Builds everything and runs every test: the Windows build (run under Wine,
# and its zip), the native build with AddressSanitizer and
# UndefinedBehaviorSanitizer (units, headless journeys, and the program in a
# real X server and with real sound servers), with ThreadSanitizer (the
# tests where its threads meet), and a plain native build for the tests in a
# real X server and of the Debian package, and the web page (scripts/web.sh)
# in a real browser; last, each fuzz target briefly (scripts/fuzz.sh).  The
# linters (scripts/lint.sh) run first and fail the run on any finding.  The
# builds are the CMake presets of the same names (CMakePresets.json).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test
cd "$top"

cmake --preset windows >/dev/null
cmake --build --preset windows

cmake --preset native -DWHEEZLE_TESTS=ON -DWHEEZLE_WINDOWS_BUILD="$top/build/windows" >/dev/null
cmake --build --preset native

cmake --preset sanitized -DWHEEZLE_TESTS=ON >/dev/null
cmake --build --preset sanitized

cmake --preset threads -DWHEEZLE_TESTS=ON >/dev/null
cmake --build --preset threads

scripts/web.sh >/dev/null

status=0
echo "== the linters"
"$top/scripts/lint.sh" || status=1
echo "== sanitized native build: units and headless journeys"
ctest --preset sanitized || status=1
# The real program in a real X server and with real sound servers, built
# with the sanitizers: LeakSanitizer at exit (tests/sanitizers/lsan.supp
# holds the system libraries' own leaks), and a small quarantine, since the
# tests hold resident memory flat and ASan's default one keeps 256 MB of
# freed blocks by design.  The journeys on Wayland, and its desktop's window
# closed, run in the release build only: SDL 2.26's Wayland backend leaves allocations of its own and of
# libdecor's plugin (unloaded by then, so no suppression can name it) at a
# normal exit.  journeys_compared, which holds every build's results to the
# reference, runs once, last, after the page's tests.
echo "== sanitized native build: the program in a real X server, with real sound servers"
ctest --preset sanitized-desktop || status=1
echo "== ThreadSanitizer build: where the X-loss watch and the audio thread meet the program's"
ctest --preset threads || status=1
# The page first: journeys_compared, with the desktop builds, compares its
# journeys' pictures with theirs.
echo "== the web page in Chromium"
ctest --preset web || status=1
echo "== release builds: the real programs in a real X server and under Wine, the packages"
ctest --preset native -L 'desktop|package' || status=1
echo "== the readers of outside bytes, fuzzed briefly from their corpus"
"$top/scripts/fuzz.sh" --quick || status=1
exit $status
