#!/usr/bin/env bash
# Serves the browser build (build/web, made by `cmake --workflow --preset web`) on this machine's
# loopback only, for playing and testing it: open the address it prints.
#   scripts/serve-web.sh [PORT]     (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
[ -f build/web/index.html ] || { echo "no build/web/index.html: run cmake --workflow --preset web" >&2; exit 1; }
echo "Tarnhollow in the browser: http://127.0.0.1:$port/index.html"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
