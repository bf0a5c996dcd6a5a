#!/usr/bin/env bash
# Crash test of the saved state through the real program: starts scripted play and bot play and
# kills the program with SIGKILL at a random moment, again and again. After every kill:
#   - the store opens clean (--dump-prefs reads it without a complaint, nothing was moved aside);
#   - progress never goes backwards (levels_unlocked and RunningLevel never fall);
#   - no value written before the kill is lost (the script's markers it printed after writing,
#     and the levels the bot reported won, are all in the store).
# Not part of CI (it takes minutes). Usage:
#   scripts/kill-test.sh [KILLS] [PROGRAM]      (defaults: 500, build/dev/tarnhollow)
# Prints one line per kill that went wrong and a summary; exit 0 when every kill was survived.
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-500}
program=${2:-build/dev/tarnhollow}
game_data=${GAME_DATA:-data}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }

work=$(mktemp -d /tmp/tarnhollow-kill-XXXXXX)
trap 'rm -rf "$work"' EXIT
bot_data="$work/bot"
problems=0
bot_kills=0
script_kills=0
last_unlocked=0
last_wins=0

# value KEY DUMP: the value of KEY in a --dump-prefs listing (empty when absent).
value() { awk -F'\t' -v k="$1" '$1 == k { print $3 }' "$2" | tail -n 1; }

# check DIR DUMP_FILE: the store in DIR opens clean; its listing goes to DUMP_FILE.
check_store() {
  local dir=$1 dump=$2
  if ! "$program" --dump-prefs --data-dir "$dir" >"$dump" 2>"$work/dump.err"; then
    echo "kill $i: the store does not open clean: $(head -c 300 "$work/dump.err")"
    problems=$((problems + 1))
    return 1
  fi
  if ls "$dir" | grep -q 'damaged\|refused'; then
    echo "kill $i: something was moved aside: $(ls "$dir" | tr '\n' ' ')"
    problems=$((problems + 1))
    return 1
  fi
  return 0
}

# The scripted play: the first level won through the menus and the HUD, with markers written and
# listed (dump-prefs) between the steps, so the last marker listed was saved before the kill.
make_script() {
  local file=$1 base=$2 step=0
  marker() { step=$((step + 1)); printf 'set-pref kill_marker int %d\ndump-prefs\n' $((base + step)) >>"$file"; }
  : >"$file"
  marker
  printf 'frames 2\npress PreloadCanvas/ConsentDialog/Box/YesButton\n' >>"$file"; marker
  printf 'wait-scene main_menu 20\nframes 2\npress MenuCanvas/Languages/EnglishButton\n' >>"$file"; marker
  printf 'press MenuCanvas/MainMenu/PlayButton\npress MenuCanvas/LevelSelection/Page/Level1/Unlocked\n' >>"$file"
  printf 'wait-scene 1 20\nframes 2\n' >>"$file"; marker
  printf 'press HudCanvas/start_panel/StartButton\nkill-enemies\nwait 2\ndump-prefs\n' >>"$file"; marker
  for n in $(seq 1 20); do printf 'wait 0.05\n' >>"$file"; marker; done
}

for i in $(seq 1 "$kills"); do
  delay=$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.05 + (r % 3000) / 1000.0 }')
  if [ $((RANDOM % 2)) -eq 0 ]; then
    # Scripted play on a fresh folder each time.
    script_kills=$((script_kills + 1))
    dir="$work/script-$i"
    make_script "$work/play.th" $((i * 100))
    "$program" --headless --script "$work/play.th" --data-dir "$dir" --game-data "$game_data" --seed "$i" \
      --offline >"$work/out" 2>/dev/null &
    pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -e "$dir/saved_state.db" ] || { rm -rf "$dir"; continue; }
    check_store "$dir" "$work/after" || { rm -rf "$dir"; continue; }
    # Only whole lines count: a line cut by the kill proves nothing.
    listed=$(grep -a $'^kill_marker\tint\t[0-9]*$' "$work/out" | tail -n 1 | cut -f3)
    saved=$(value kill_marker "$work/after")
    if [ -n "$listed" ] && { [ -z "$saved" ] || [ "$saved" -lt "$listed" ]; }; then
      echo "kill $i (script, ${delay}s): marker $listed was written and listed, the store holds '${saved}'"
      problems=$((problems + 1))
    fi
    for key in levels_unlocked RunningLevel total_coins; do
      listed_value=$(grep -a "^$key"$'\tint\t' "$work/out" | tail -n 1 | cut -f3)
      saved_value=$(value "$key" "$work/after")
      if [ -n "$listed_value" ] && { [ -z "$saved_value" ] || [ "$saved_value" -lt "$listed_value" ]; }; then
        echo "kill $i (script, ${delay}s): $key was listed as $listed_value, the store holds '${saved_value}'"
        problems=$((problems + 1))
      fi
    done
    rm -rf "$dir"
  else
    # Bot play on one folder kept from kill to kill: progress piles up.
    bot_kills=$((bot_kills + 1))
    "$program" --autoplay 40 --data-dir "$bot_data" --game-data "$game_data" --seed "$i" --offline \
      >"$work/out" 2>/dev/null &
    pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -e "$bot_data/saved_state.db" ] || continue
    check_store "$bot_data" "$work/after" || continue
    unlocked=$(value levels_unlocked "$work/after"); unlocked=${unlocked:-0}
    wins=$(value RunningLevel "$work/after"); wins=${wins:-0}
    if [ "$unlocked" -lt "$last_unlocked" ] || [ "$wins" -lt "$last_wins" ]; then
      echo "kill $i (bot, ${delay}s): progress went back: levels_unlocked $last_unlocked -> $unlocked, RunningLevel $last_wins -> $wins"
      problems=$((problems + 1))
    fi
    newest_won=$(grep -a '^level [0-9]* won' "$work/out" | awk '{ print $2 }' | sort -n | tail -n 1)
    if [ -n "$newest_won" ] && [ "$unlocked" -le "$newest_won" ]; then
      echo "kill $i (bot, ${delay}s): level $newest_won was reported won, levels_unlocked is $unlocked"
      problems=$((problems + 1))
    fi
    last_unlocked=$unlocked
    last_wins=$wins
  fi
done

echo "kill test: $kills kills ($script_kills in scripted play, $bot_kills in bot play), $problems problems;" \
  "the bot's progress reached levels_unlocked $last_unlocked, RunningLevel $last_wins"
[ "$problems" -eq 0 ]
