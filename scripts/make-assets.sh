#!/usr/bin/env bash
# Makes the game's models: runs every model script of scripts/assets/ in Blender, in the
# background, and writes their glTF files to data/models/ (the committed output).
#   scripts/make-assets.sh               every model
#   scripts/make-assets.sh soldier ...   the named scripts only
#   scripts/make-assets.sh --preview     also renders a strip of each model to build/previews/
#   scripts/make-assets.sh --docs        only renders Blender's pictures of docs/art.md (the looks,
#                                        cards, props and skies; scripts/make-art-shots.sh draws the
#                                        rest with the game's renderer)
# Needs Debian's blender and python3-numpy (its glTF exporter uses it).
set -euo pipefail
cd "$(dirname "$0")/.."

preview=0
docs=0
names=()
for a in "$@"; do
  case "$a" in
    --preview) preview=1 ;;
    --docs) docs=1 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) names+=("$a") ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for f in scripts/assets/*.py; do
    n=$(basename "$f" .py)
    case "$n" in common|preview) ;; *) names+=("$n") ;; esac
  done
fi

command -v blender >/dev/null || { echo "make-assets: blender is not installed (apt-get install blender python3-numpy)" >&2; exit 1; }
out=data/models

render() { blender -b --factory-startup --python-exit-code 1 --python scripts/assets/preview.py -- "$@" >/dev/null 2>&1; }

if [ $docs -eq 1 ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  looks=()
  for l in yard depot street; do render "$out/soldier_$l.glb" "$tmp/look_$l.png" figure --size=300x420 rest; looks+=("$tmp/look_$l.png"); done
  render --montage docs/art_looks.png 3 "${looks[@]}"
  cards=()
  for k in pistol smg rifle shotgun sniper machine_gun; do render "$out/weapon_$k.glb" "$tmp/card_$k.png" card rest; cards+=("$tmp/card_$k.png"); done
  render --montage docs/art_weapons.png 3 "${cards[@]}"
  props=()
  for p in crate crate_row barrel sandbags barrier block_wall container shed house well cart low_wall yard_sign medic_kit supply_crate jet bomb; do
    render "$out/$p.glb" "$tmp/prop_$p.png" prop --size=320x200 rest; props+=("$tmp/prop_$p.png")
  done
  render --montage docs/art_props.png 4 "${props[@]}"
  skies=()
  for a in yard depot street; do render "$out/sky_$a.glb" "$tmp/sky_$a.png" sky --size=480x270 rest; skies+=("$tmp/sky_$a.png"); done
  render --montage docs/art_skies.png 3 "${skies[@]}"
  echo "pictures in docs/art_*.png"
  exit 0
fi
mkdir -p "$out"
for n in "${names[@]}"; do
  script=scripts/assets/$n.py
  [ -f "$script" ] || { echo "make-assets: no script $script" >&2; exit 1; }
  echo "== $n"
  log=$(mktemp)
  if ! blender -b --factory-startup --python-exit-code 1 --python "$script" -- "$out" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "make-assets: $script failed" >&2
    exit 1
  fi
  grep -E "triangles|^wrote" "$log" || true
  rm -f "$log"
done

if [ $preview -eq 1 ]; then
  mkdir -p build/previews
  for f in "$out"/*.glb; do
    n=$(basename "$f" .glb)
    case "$n" in
      soldier_*) args=(figure rest idle:0 walk:0.2 run:0.15 aim:0 reload:0.6 hit_front:0.1 death_back:1.2 death_front:1.2) ;;
      weapon_*) args=(held rest fire:0.033 reload:0.6 empty:0.3 switch:0.15 scope_in:0.3) ;;
      sky_*) args=(sky rest) ;;
      *) args=(prop rest) ;;
    esac
    blender -b --factory-startup --python-exit-code 1 --python scripts/assets/preview.py -- \
      "$f" "build/previews/$n.png" "${args[@]}" >/dev/null 2>&1 || echo "make-assets: no preview of $n" >&2
  done
  echo "previews in build/previews/"
fi
