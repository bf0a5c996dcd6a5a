#!/usr/bin/env bash
# Draws the game's icon at every size the desktop's icon theme asks for, from tarnhollow.svg.
# Run it again after changing the picture: packaging/make-icons.sh (needs rsvg-convert).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" tarnhollow.svg --output "icons/${size}.png"
done
