#!/usr/bin/env bash
# Serves a copy of the game's promotion material over local HTTP, laid out as the game fetches it,
# so the download can be watched end to end:
#   scripts/promo-site.sh [PORT]        (default 8917)
#   then, in another terminal: ./build/dev/tarnhollow --promo-site http://127.0.0.1:PORT/
# The site lists the built-in games in its own order (data/promo/site/), so the menu's tile and the
# own banner show the downloaded list once it has arrived.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8917}
id=${TARNHOLLOW_APP_ID:-com.tarnhollow.game}
cmake --preset dev >/dev/null
cmake --build --preset dev --target promo_site >/dev/null
site=$(mktemp -d "${TMPDIR:-/tmp}/tarnhollow-promo-site-XXXXXX")
trap 'rm -rf "$site"' EXIT
mkdir -p "$site/$id" "$site/inst"
cp data/promo/site/compaign.html data/promo/site/ads.jpg "$site/$id/"
cp data/promo/inst/*.jpg "$site/inst/"
exec_site() { ./build/dev/promo_site "$site" "$port"; }
exec_site
