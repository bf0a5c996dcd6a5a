#!/usr/bin/env bash
# Crash test of the saved state through the real program (docs/reliability.md). Three plays run
# headless, the same way each time (fixed seed, fixed step): two scripted plays of the menus, a
# purchase and a won level, and the bot playing 25 levels. An unkilled run of each counts the
# writes and syncs its store makes and keeps the store as it stood after each of them (through the
# write_fault disk layer, tools/write_fault.c). Then each play is killed with SIGKILL
#   - at every write and sync: just before it, just after it, and in its middle (half written);
#   - at random moments, to make up the number of kills asked for.
# A kill counts only when it landed (the program died of SIGKILL, not ended first). After each
# counted kill the store must open clean (--dump-prefs reads it, nothing is moved aside) and hold
# exactly a state the unkilled run passed through: the one before the write for a kill before it,
# the one after for a kill after it, one of the two for a torn write, any of them for a kill in
# time. Anything else is a damaged store or lost progress.
# Not part of CI (it takes minutes). Usage:
#   scripts/kill-test.sh [KILLS] [PROGRAM] [DISK_LAYER]
#     defaults: 10000, build/dev/tarnhollow, build/dev/write_fault.so; JOBS=5 kills at once
# Prints one line per kill that went wrong and a summary; exit 0 when at least KILLS kills landed
# and every one was survived.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-10000}
program=$(realpath "${2:-build/dev/tarnhollow}")
layer=$(realpath "${3:-build/dev/write_fault.so}")
jobs=${JOBS:-5}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
[ -f "$layer" ] || { echo "no disk layer at $layer (build the write_fault target)" >&2; exit 2; }
started=$(date +%s)

work=$(mktemp -d /tmp/tarnhollow-kill-XXXXXX)
trap 'rm -rf "$work"' EXIT
export program layer work

# The plays, by name: the program's arguments after --data-dir DIR.
declare -A plays=(
  [purchase]="--headless --script tests/scenarios/coin_pack_purchase.th --seed 7 --offline"
  [level]="--headless --script tests/scenarios/first_level_won_pays.th --seed 7 --offline"
  [bot]="--autoplay 25 --seed 7 --offline"
)
for name in "${!plays[@]}"; do echo "${plays[$name]}" >"$work/$name.args"; done
# Script paths are made absolute, so a kill's own folder can be anywhere.
sed -i "s|tests/scenarios/|$PWD/tests/scenarios/|" "$work"/*.args

# dump DIR OUT: the store's listing; fails when it does not open clean or something was moved aside.
dump() {
  "$program" --dump-prefs --data-dir "$1" >"$2" 2>"$2.err" || return 1
  local aside
  for aside in "$1"/*damaged* "$1"/*refused*; do [ -e "$aside" ] && return 1; done
  return 0
}
export -f dump

# The unkilled runs: how many writes, the state after each (states/<play>/<n>; 0 is empty), how
# long the run takes; a second run must make the same writes to the same end.
for name in "${!plays[@]}"; do
  mkdir -p "$work/states/$name" "$work/snap-$name"
  read -ra args <"$work/$name.args"
  for run in 1 2; do
    rm -rf "$work/ref-$name"
    t0=$(date +%s.%N)
    env LD_PRELOAD="$layer" WRITE_FAULT_COUNT_FILE="$work/$name.count$run" \
      WRITE_FAULT_SNAPSHOTS="$([ $run = 1 ] && echo "$work/snap-$name")" \
      "$program" --data-dir "$work/ref-$name" "${args[@]}" >/dev/null 2>&1
    t1=$(date +%s.%N)
    dump "$work/ref-$name" "$work/$name.final$run"
  done
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", b - a }' >"$work/$name.seconds"
  if ! cmp -s "$work/$name.count1" "$work/$name.count2" || ! cmp -s "$work/$name.final1" "$work/$name.final2"; then
    echo "the play '$name' does not run the same way twice; its kills cannot be checked" >&2
    exit 2
  fi
  : >"$work/states/$name/0"
  export name
  # shellcheck disable=SC2016 # expanded by the inner shell
  seq 1 "$(cat "$work/$name.count1")" |
    xargs -P "$jobs" -I{} bash -c 'dump "$work/snap-$name/{}" "$work/states/$name/{}" || true'
  rm -rf "$work/snap-$name" "$work/states/$name"/*.err
  # Every state the run passed through, by digest, for the kills in time.
  md5sum "$work/states/$name"/* | cut -d' ' -f1 | sort -u >"$work/$name.states"
  echo "play '$name': $(cat "$work/$name.count1") writes and syncs to the store, $(cat "$work/$name.seconds") s unkilled"
done

# The kills: "play mode n" (by write) or "play time seconds".
: >"$work/kills"
for name in "${!plays[@]}"; do
  for n in $(seq 1 "$(cat "$work/$name.count1")"); do
    for mode in kill-before kill-after kill-torn; do echo "$name $mode $n" >>"$work/kills"; done
  done
done
by_write=$(wc -l <"$work/kills")
names=("${!plays[@]}")
# A kill in time may come after the run ended by itself: a tenth more are planned.
for ((k = by_write; k < by_write + (kills - by_write) * 11 / 10 + 20; k++)); do
  name=${names[$((RANDOM % ${#names[@]}))]}
  awk -v s="$(cat "$work/$name.seconds")" -v r="$RANDOM$RANDOM" -v n="$name" \
    'BEGIN { srand(r); printf "%s time %.3f\n", n, rand() * s }' >>"$work/kills"
done

# One kill: prints "landed", "missed" (the program ended first) or "problem <why>".
kill_one() {
  local name=$1 mode=$2 at=$3 dir status
  dir=$(mktemp -d "$work/kill-XXXXXX")
  read -ra args <"$work/$name.args"
  if [ "$mode" = time ]; then
    "$program" --data-dir "$dir/data" "${args[@]}" >/dev/null 2>&1 &
    local pid=$!
    sleep "$at"
    kill -KILL "$pid" 2>/dev/null || true
    status=0
    # (the shell's own "Killed" line is not wanted)
    { wait "$pid" || status=$?; } 2>/dev/null
  else
    status=0
    { env LD_PRELOAD="$layer" WRITE_FAULT_AT="$at" WRITE_FAULT_MODE="$mode" \
      "$program" --data-dir "$dir/data" "${args[@]}" >/dev/null 2>&1 || status=$?; } 2>/dev/null
  fi
  if [ "$status" -ne 137 ]; then
    echo "missed $name $mode $at"
  elif [ ! -e "$dir/data" ]; then
    # Killed before the data folder was made: the empty state, nothing to damage.
    echo "landed $name $mode $at"
  elif ! dump "$dir/data" "$dir/after"; then
    echo "problem $name $mode $at: the store does not open clean: $(head -c 300 "$dir/after.err" | tr '\n' ' ')"
  else
    local expected=() found=
    case $mode in
      kill-before) expected=("$work/states/$name/$((at - 1))") ;;
      kill-after) expected=("$work/states/$name/$at") ;;
      kill-torn) expected=("$work/states/$name/$((at - 1))" "$work/states/$name/$at") ;;
      time) grep -qx "$(md5sum <"$dir/after" | cut -d' ' -f1)" "$work/$name.states" && found=yes ;;
    esac
    for e in "${expected[@]}"; do
      if cmp -s "$dir/after" "$e"; then found=yes; break; fi
    done
    if [ -n "$found" ]; then
      echo "landed $name $mode $at"
    else
      echo "problem $name $mode $at: the store holds another state than the unkilled run had there: $(head -c 300 "$dir/after" | tr '\n\t' '  ')"
    fi
  fi
  rm -rf "$dir"
}
export -f kill_one

xargs -P "$jobs" -L 1 bash -c 'kill_one "$@"' _ <"$work/kills" >"$work/results"

problems=$(grep -c '^problem' "$work/results" || true)
landed=$(($(grep -c '^landed' "$work/results" || true) + problems))
missed=$(grep -c '^missed' "$work/results" || true)
grep '^problem' "$work/results" | head -n 50 || true
elapsed=$(($(date +%s) - started))
echo "kill test: $landed kills landed ($by_write planned at writes and syncs, the rest in time), $missed ended" \
  "before their kill and are not counted, $problems damaged or lost; $elapsed s"
[ "$problems" -eq 0 ] && [ "$landed" -ge "$kills" ]
