#!/usr/bin/env bash
# Draws the pictures of docs/art.md and the README that show the models as the game draws them,
# with the game's own renderer (Mesa's software OpenGL through SDL's offscreen driver, no display
# needed):
#   docs/art_soldiers.png   the yard's soldier in his clips, posed at a moment of each
#   docs/art_held.png       the rifle close up from the player's eye
#   docs/art_medic.png      a medic kit in the player's hands as he uses it
#   docs/screenshot_level.png  the first level in play, in the desktop's layout (the README's)
# Usage: scripts/make-art-shots.sh [BUILD_DIR]   (default build/dev, built with its programs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
for p in model_shot tarnhollow; do
  [ -x "$build/$p" ] || { echo "make-art-shots: build $build/$p first (cmake --build $build)" >&2; exit 1; }
done
export SDL_VIDEODRIVER=offscreen
"$build/model_shot" docs/art_soldiers.png --strip soldier_yard --arena yard --size 2700x420 \
  rest idle:0.5 walk:0.2 run:0.15 reload:0.6 hit_front:0.1 death_back:0.5 death_back:1.2 death_front:1.2
"$build/model_shot" docs/art_held.png --held weapon_rifle --arena yard --size 1280x720 --fov 42 --turn 9 15 idle:0
"$build/model_shot" docs/art_medic.png --held hands_medic --arena yard --size 1280x720 use:0.5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# CI's shot of play, a little later: the wave's call has gone and the enemies come on.
{ cat .ci/shots/level.th; echo "wait 2.5"; } >"$tmp/level.th"
"$build/tarnhollow" --offline --screenshot docs/screenshot_level.png --frames 60 \
  --script "$tmp/level.th" --data-dir "$tmp/data" --seed 1 >/dev/null
echo "pictures in docs/art_soldiers.png docs/art_held.png docs/art_medic.png docs/screenshot_level.png"
