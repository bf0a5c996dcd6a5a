#!/usr/bin/env bash
# Soak run: the bot plays LEVELS levels headless (default 1000) in the soak preset's build, which
# carries the leak sanitizer, while the resident memory is read after every level.
#   cmake --workflow --preset soak && scripts/soak.sh [LEVELS] [PROGRAM]
# Writes build/soak/rss.csv (level, resident kB) and says whether memory stayed flat: within 5 %
# of its size after the tenth level for the rest of the run. A leak found at exit fails the run.
set -uo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
program=${2:-build/soak/tarnhollow}
[ -x "$program" ] || { echo "no program at $program: cmake --workflow --preset soak" >&2; exit 2; }
work=$(mktemp -d /tmp/tarnhollow-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
csv=build/soak/rss.csv
mkdir -p "$(dirname "$csv")"
export LSAN_OPTIONS=${LSAN_OPTIONS:-exitcode=23}

"$program" --autoplay "$levels" --data-dir "$work/data" --seed 1 --offline >"$work/out" 2>"$work/err" &
pid=$!
echo "level,rss_kb" >"$csv"
seen=0
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  done_levels=$(grep -c '^level ' "$work/out" 2>/dev/null)
  if [ "$done_levels" -gt "$seen" ]; then
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$done_levels,$rss" >>"$csv"
    seen=$done_levels
  fi
  sleep 0.2
done
wait "$pid"
status=$?
elapsed=$(($(date +%s) - start))

won=$(grep -c '^level [0-9]* won' "$work/out")
lost=$(grep -c '^level [0-9]* lost' "$work/out")
echo "soak: $seen levels played ($won won, $lost lost) in ${elapsed}s, exit status $status"
if grep -q 'LeakSanitizer' "$work/err"; then
  echo "soak: LEAKS found:"
  grep -A12 'ERROR: LeakSanitizer' "$work/err" | head -40
fi
# Samples are taken as lines come, so a level may be skipped: the base is the first sample from
# the tenth level on.
awk -F, 'NR > 1 { rss[$1] = $2; last = $1; if ($1 >= 10 && !first) first = $1 }
  END {
    if (!first) { print "soak: fewer than ten levels, no curve"; exit 1 }
    base = rss[first]; top = base; low = base
    for (l in rss) if (l + 0 > first) { if (rss[l] > top) top = rss[l]; if (rss[l] < low) low = rss[l] }
    printf "soak: resident memory at level %d: %d kB; after that from %d to %d kB (%+.1f %% at most); last (level %d): %d kB\n",
      first, base, low, top, (top - base) * 100.0 / base, last, rss[last]
    printf "soak: curve (level: kB):"
    for (l = 1; l <= last; l = (l < 10 ? l + 1 : l + int(last / 10))) if (l in rss) printf " %d: %d", l, rss[l]
    printf " %d: %d\n", last, rss[last]
    if (top > base * 1.05) { print "soak: memory grew by more than 5 %"; exit 1 }
  }' "$csv"
flat=$?
[ "$status" -eq 0 ] && [ "$flat" -eq 0 ]
