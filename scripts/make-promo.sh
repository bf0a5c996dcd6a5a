#!/usr/bin/env bash
# Draws the game's built-in promotion material into data/promo/ (the game list, the icon sheet,
# the five interstitial pictures and the promotion site's copy). The output is committed; run this
# again after changing tools/make_promo.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target make_promo >/dev/null
./build/dev/make_promo data/promo
