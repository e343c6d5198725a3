#!/usr/bin/env bash
# Installs the Debian packages that building, testing and packaging Wheezle
# need, whichever of them are missing.  Safe to run again: with everything
# in place it only checks.
#   scripts/setup.sh run      what building and running the native program needs
#   scripts/setup.sh package  that, plus the cross compiler and what builds
#                             and checks the .deb and the zip
#   scripts/setup.sh web      run's, plus what building the web page needs
#   scripts/setup.sh test     all of that, plus everything the tests use
#                             (with the npm tools of package.json)
set -euo pipefail

run_packages=(
    cmake make g++ pkg-config python3
    binutils-mingw-w64-i686                           # windres, for the resource script
    libsdl2-dev libx11-dev libwayland-dev             # the native host
    libpulse-dev                                      # tones to a PulseAudio or PipeWire server
    libatk1.0-dev libatk-bridge2.0-dev                # the accessible tree on the AT-SPI bus
    fonts-liberation2 python3-freetype                # the dialog font, rasterised at build time
)
package_packages=(
    g++-mingw-w64-i686                                # the Windows build
    debhelper dpkg-dev fakeroot lintian               # the .deb, built and checked
    desktop-file-utils appstream                      # the menu entry's and the metainfo's validators
    man-db                                            # the manual page, read by lintian
    unzip                                             # the zip, looked into
)
test_packages=(
    libgtest-dev libfreetype-dev                   # the tests; FreeType to check the built-in font against
    xvfb xdotool x11-utils imagemagick                # a real X server, driven and pictured
    weston                                            # a Wayland compositor, nested on Xvfb
    libdecor-0-plugin-1-cairo                         # the frame, with its close button, SDL's windows get there
    python3-pytest python3-numpy python3-xlib         # the Python tests; measuring sound, the benchmarks' clicks
    wine wine32:i386                                  # the Windows build, run for real
    pulseaudio pulseaudio-utils                       # a sound server of the tests' own, parec
    pipewire pipewire-pulse pipewire-bin wireplumber  # the other one, and pw-record
    dbus-daemon                                       # the session bus WirePlumber needs
    at-spi2-core python3-pyatspi                      # an accessibility bus, read as a screen reader does
    fonts-urw-base35                                  # a dingbat face, for the test without fonts
    clang-14 libclang-rt-14-dev                       # the fuzz build (scripts/fuzz.sh)
    clang-format python3-pyflakes shellcheck          # the linters (scripts/lint.sh)
)

web_packages=(
    emscripten node-acorn                             # the web build: Debian's toolchain, acorn for its JS tools
)
web_test_packages=(chromium python3-websocket)        # the page in a real browser, driven over DevTools

# The test tools from npm (package.json, pinned in package-lock.json):
# Lighthouse, which audits the page.  npm ci again only when the lock
# changed since the last install.
npm_tools() {
    local stamp="$top/node_modules/.wheezle-installed-lock.json"
    cmp -s "$top/package-lock.json" "$stamp" && return 0
    echo "setup: installing the npm tools (package-lock.json) into node_modules" >&2
    (cd "$top" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$top/package-lock.json" "$stamp"
}
top=$(cd "$(dirname "$0")/.." && pwd)

mode=${1:-run}
wanted=("${run_packages[@]}")
case $mode in
run) ;;
package) wanted+=("${package_packages[@]}") ;;
web) wanted+=("${web_packages[@]}") ;;
test) wanted+=("${package_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
*)
    echo "usage: scripts/setup.sh [run|package|web|test]" >&2
    exit 2
    ;;
esac

# Node's npm, from Debian where the machine has none (a Node.js that
# brings its own npm is kept as it is).
if [ "$mode" = test ] && ! command -v npm >/dev/null; then
    wanted+=(nodejs npm)
fi

missing=()
for package in "${wanted[@]}"; do
    # A package whose triggers wait for another install's end is in place.
    case $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true) in
    "install ok installed" | "install ok triggers-pending" | "install ok triggers-awaited") ;;
    *) missing+=("$package") ;;
    esac
done
if [ ${#missing[@]} -eq 0 ]; then
    [ "$mode" != test ] || npm_tools
    exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
done
export DEBIAN_FRONTEND=noninteractive
# Another install on this machine holds dpkg's lock for a while: wait.
lock_wait=(-o DPkg::Lock::Timeout=900)
$sudo apt-get "${lock_wait[@]}" update -q
$sudo apt-get "${lock_wait[@]}" install -y -q "${missing[@]}"
[ "$mode" != test ] || npm_tools
