#!/usr/bin/env bash
# Serves a copy of the game's promotion material over local HTTP, laid out as the game fetches it,
# so the download can be watched end to end:
#   scripts/promo-site.sh [PORT]        (default 8917; 0 takes a free port, named on the first line)
#   then, in another terminal: ./build/dev/tarnhollow --promo-site http://127.0.0.1:PORT/
# The site lists the built-in games in its own order (data/promo/site/), so the menu's tile and the
# own banner show the downloaded list once it has arrived.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8917}
id=${TARNHOLLOW_APP_ID:-com.tarnhollow.game}
server=${PROMO_SITE_BIN:-./build/dev/promo_site}
if [ -z "${PROMO_SITE_BIN:-}" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target promo_site >/dev/null
fi
site=$(mktemp -d "${TMPDIR:-/tmp}/tarnhollow-promo-site-XXXXXX")
mkdir -p "$site/$id" "$site/inst"
cp data/promo/site/compaign.html data/promo/site/ads.jpg "$site/$id/"
cp data/promo/inst/*.jpg "$site/inst/"
"$server" "$site" "$port" &
child=$!
trap 'kill "$child" 2>/dev/null; wait "$child" 2>/dev/null; rm -rf "$site"' EXIT
trap 'exit 0' TERM INT
wait "$child"
