#!/usr/bin/env bash
# Soak run: the bot plays LEVELS levels (default 1000) in one process, headless, in the soak
# preset's build (clang 14 with the leak sanitizer), and the program writes its memory as each
# level starts (--memory-log): the resident set and the heap in use, at the same moment of every
# level (its start panel up, the scene before it gone).
#   cmake --workflow --preset soak && scripts/soak.sh [LEVELS] [PROGRAM]
# Writes build/soak/memory.csv (run_level, level, resident_kb, heap_kb) and says whether memory
# stayed flat: every figure from the tenth level on within 5 % of the tenth level's. A leak found
# at exit, or a bot that could not go on, fails the run.
#
# The game plays online against a promotion site served on this machine (scripts/promo-site.sh),
# as a player's phone with a network would. Offline, the promotion download is asked for again at
# every scene start, each time with a host-name lookup on a thread of its own; the leak
# sanitizer's runtime keeps books for every thread that are never given back and it races with
# thread starts (it stops the run at random after some hundreds of levels), so an offline soak
# measures the sanitizer rather than the game (docs/reliability.md). A run forced offline
# (--offline) sends no request and starts no such thread.
set -euo pipefail
cd "$(dirname "$0")/.." || exit 2
levels=${1:-1000}
program=${2:-build/soak/tarnhollow}
[ -x "$program" ] || { echo "no program at $program: cmake --workflow --preset soak" >&2; exit 2; }
site_bin=${PROMO_SITE_BIN:-$(dirname "$program")/promo_site}
[ -x "$site_bin" ] || { echo "no promotion site server at $site_bin: cmake --workflow --preset soak" >&2; exit 2; }
work=$(mktemp -d /tmp/tarnhollow-soak-XXXXXX)
site=
cleanup() {
  [ -n "$site" ] && kill "$site" 2>/dev/null && wait "$site" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
csv=build/soak/memory.csv
mkdir -p "$(dirname "$csv")"
export LSAN_OPTIONS=${LSAN_OPTIONS:-exitcode=23}

# The promotion site, on a free port of the loopback (it names the port on its first line).
PROMO_SITE_BIN=$site_bin scripts/promo-site.sh 0 >"$work/site" 2>&1 &
site=$!
url=
for _ in $(seq 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/site" | head -1 || true)
  [ -n "$url" ] || ! kill -0 "$site" 2>/dev/null && break
  sleep 0.1
done
[ -n "$url" ] || { echo "soak: the promotion site did not start:" >&2; cat "$work/site" >&2; exit 2; }

start=$(date +%s)
status=0
"$program" --autoplay "$levels" --data-dir "$work/data" --seed 1 --online --promo-site "$url" \
  --memory-log "$csv" >"$work/out" 2>"$work/err" || status=$?
elapsed=$(($(date +%s) - start))

played=$(grep -c '^level ' "$work/out" || true)
won=$(grep -c '^level [0-9]* won' "$work/out" || true)
echo "soak: $played levels played ($won won, $((played - won)) lost) in ${elapsed}s, exit status $status"
grep -E '^error: ' "$work/err" | head -5 || true
if grep -q 'ERROR: LeakSanitizer' "$work/err"; then
  echo "soak: the leak sanitizer reported:"
  grep -A12 'ERROR: LeakSanitizer' "$work/err" | head -40 || true
fi
flat=0
awk -F, 'NR > 1 { rss[$1] = $3; heap[$1] = $4; last = $1 }
  function span(name, v,   l, top, low) {
    top = low = v[10]
    for (l = 11; l <= last; ++l) { if (v[l] > top) top = v[l]; if (v[l] < low) low = v[l] }
    printf "soak: %s at level 10: %d kB; from there on %d to %d kB (%+.1f %% / %+.1f %%); at level %d: %d kB\n",
      name, v[10], low, top, (low - v[10]) * 100.0 / v[10], (top - v[10]) * 100.0 / v[10], last, v[last]
    return top > v[10] * 1.05
  }
  function curve(name, v,   l, step) {
    step = int(last / 10); if (step < 1) step = 1
    printf "soak: %s curve (level: kB):", name
    for (l = 1; l <= 10 && l <= last; ++l) printf " %d: %d", l, v[l]
    for (l = step; l <= last; l += step) if (l > 10) printf " %d: %d", l, v[l]
    if ((last % step) != 0 && last > 10) printf " %d: %d", last, v[last]
    printf "\n"
  }
  END {
    if (last < 10) { print "soak: fewer than ten levels, no curve"; exit 1 }
    bad = span("resident memory", rss)
    bad += span("heap in use", heap)
    curve("resident memory", rss)
    curve("heap in use", heap)
    if (bad) { print "soak: memory grew by more than 5 % after the tenth level"; exit 1 }
    print "soak: memory flat within 5 % after the tenth level"
  }' "$csv" || flat=$?
[ "$status" -eq 0 ] && [ "$played" -eq "$levels" ] && [ "$flat" -eq 0 ]
