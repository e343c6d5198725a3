#!/usr/bin/env bash
# Installs the Debian packages that building and testing Wheezle need,
# whichever of them are missing.  Safe to run again: with everything in
# place it only checks.
#   scripts/setup.sh run    what building and running the program needs
#   scripts/setup.sh test   that, plus everything the tests use
set -euo pipefail

build_packages=(
    cmake make g++ pkg-config python3
    g++-mingw-w64-i686 binutils-mingw-w64-i686       # the Windows build and windres
    libsdl2-dev libsdl2-ttf-dev libfontconfig-dev     # the native host
    fonts-liberation fonts-dejavu-core                # a face close to MS Sans Serif
)
test_packages=(
    libgtest-dev
    xvfb xdotool x11-utils imagemagick                # a real X server, driven and pictured
    python3-numpy python3-xlib                        # measuring sound, the benchmarks' clicks
    wine wine32:i386                                  # the Windows build, run for real
    pulseaudio pulseaudio-utils                       # the benchmarks' sound server
    clang-14 libclang-rt-14-dev                       # the fuzz build (scripts/fuzz.sh)
)

wanted=("${build_packages[@]}")
if [ "${1:-run}" = test ]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
done
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
