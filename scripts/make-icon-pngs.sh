#!/usr/bin/env bash
# Rasterises the game's SVG icons (data/icons/*.svg) into data/icons/png/NAME-SIDE.png at a few
# sides, for the browser build, which has no SVG renderer and draws the nearest larger one. The
# output is committed; run this again after changing an icon.
set -euo pipefail
cd "$(dirname "$0")/.."
out=data/icons/png
mkdir -p "$out"
rm -f "$out"/*.png
for svg in data/icons/*.svg; do
  name=$(basename "$svg" .svg)
  for side in 32 64 128; do
    rsvg-convert --width "$side" --height "$side" --format png --output "$out/$name-$side.png" "$svg"
  done
done
