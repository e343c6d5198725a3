#!/usr/bin/env bash
# Builds Wheezle's web page with Debian's emscripten (the "web" CMake
# preset) into build/web/page, a static folder; with "serve", then serves
# it on 127.0.0.1 and prints the URL.
#   scripts/web.sh                build the page
#   scripts/web.sh serve [PORT]   build it and serve it (default port 8080)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" web

# Debian's emscripten runs its JavaScript tools with the machine's node and
# looks for their modules (acorn) where Debian's node keeps them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cd "$top"
cmake --preset web >/dev/null
cmake --build --preset web
page="$top/build/web/page"

if [ "${1:-}" = serve ]; then
    port=${2:-8080}
    echo "Wheezle: http://127.0.0.1:$port/"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port"
fi
echo "web: the page is in $page"
