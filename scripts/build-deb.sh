#!/usr/bin/env bash
# Builds the Debian package (dpkg-buildpackage -us -uc -b) from a copy of
# the source tree, so that the build's leftovers and the files it writes
# beside the tree stay out of the checkout, and puts the .deb in OUTDIR.
# Prints its path; the debug-symbol package is left out.
#   scripts/build-deb.sh OUTDIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?usage: scripts/build-deb.sh OUTDIR}")

work=$(mktemp -d "${TMPDIR:-/tmp}/wheezle-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/wheezle"
tar -C "$top" --exclude=./.git --exclude=./build --exclude=./dist --exclude='./obj-*' \
    --exclude=./debian/wheezle --exclude=./debian/.debhelper --exclude=__pycache__ -cf - . |
    tar -C "$work/wheezle" -xf -

if ! (cd "$work/wheezle" && dpkg-buildpackage -us -uc -b -j8) >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    echo "build-deb: dpkg-buildpackage failed" >&2
    exit 1
fi
mkdir -p "$out"
for deb in "$work"/wheezle_*.deb; do
    cp "$deb" "$out/"
    echo "$out/$(basename "$deb")"
done
