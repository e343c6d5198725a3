#!/usr/bin/env bash
# Builds Wheezle's release artefacts into dist/ and prints their paths and
# sizes:
#   wheezle_VERSION_amd64.deb   the native program as a Debian package
#                               (scripts/build-deb.sh), checked by lintian
#   wheezle-VERSION-win32.zip   the Windows program, README.txt, LICENSE.txt
#                               (the "windows" CMake preset)
#   wheezle-VERSION-web.zip     the web page's static folder, wheezle/, with
#                               its licences (scripts/web.sh, the "web" preset)
# Installs what it needs first (scripts/setup.sh package).
#
#   scripts/package.sh --check  also installs the .deb on this machine with
#                               apt-get, runs the installed program in an
#                               Xvfb (directly and through its menu entry's
#                               Exec line) and removes it again
#                               (tests/package/installed_check.py)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
check=no
case "${1:-}" in
"") ;;
--check) check=yes ;;
*)
    echo "usage: scripts/package.sh [--check]" >&2
    exit 2
    ;;
esac
if [ $check = yes ]; then
    "$top/scripts/setup.sh" test     # the installed check drives the program in an Xvfb
else
    "$top/scripts/setup.sh" package
fi
cd "$top"
dist="$top/dist"
mkdir -p "$dist"

echo "== the Windows zip"
cmake --preset windows >/dev/null
cmake --build --preset windows --target wheezle_zip
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
zip="$dist/wheezle-$version-win32.zip"
cp "build/windows/wheezle-$version-win32.zip" "$zip"

echo "== the web zip"
"$top/scripts/web.sh"
web_zip="$dist/wheezle-$version-web.zip"
cp "build/web/wheezle-$version-web.zip" "$web_zip"

echo "== the Debian package"
deb=$("$top/scripts/build-deb.sh" "$dist")
[ "$(basename "$deb")" = "wheezle_${version}_amd64.deb" ] || {
    echo "package: built $deb, expected version $version" >&2
    exit 1
}
lintian --fail-on error,warning --display-info "$deb"

echo "== release $version"
for artefact in "$deb" "$zip" "$web_zip"; do
    printf '%s\t%s bytes\n' "$artefact" "$(stat -c %s "$artefact")"
done

if [ $check = yes ]; then
    echo "== installed for real"
    PYTHONPATH="$top" /usr/bin/python3 -m tests.package.installed_check "$deb" "$top/build/installed-check"
fi
