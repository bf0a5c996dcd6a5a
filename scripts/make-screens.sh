#!/usr/bin/env bash
# make-screens.sh BIN OUT: every screen in English, German and Arabic at 1280x720 (docs/screens.md).
set -u
bin=$1; out=$2; mkdir -p "$out"
declare -A steps
steps[01_main_menu]=""
steps[02_settings]="press MenuCanvas/MainMenu/SettingsButton"
steps[03_controls]=$'press MenuCanvas/MainMenu/SettingsButton\npress MenuCanvas/Settings/Options/ControlsButton'
steps[04_levels]="press MenuCanvas/MainMenu/PlayButton"
steps[05_armoury]="press MenuCanvas/MainMenu/WeaponsButton"
steps[06_store]="press MenuCanvas/MainMenu/StoreButton"
steps[07_start]=$'press MenuCanvas/MainMenu/PlayButton\npress MenuCanvas/LevelSelection/Page/Level1/Unlocked\nwait-scene 1 20\nframes 2'
steps[08_play]=$'press MenuCanvas/MainMenu/PlayButton\npress MenuCanvas/LevelSelection/Page/Level1/Unlocked\nwait-scene 1 20\nframes 2\npress HudCanvas/start_panel/StartButton\nwait 1.2'
steps[09_pause]=$'press MenuCanvas/MainMenu/PlayButton\npress MenuCanvas/LevelSelection/Page/Level1/Unlocked\nwait-scene 1 20\nframes 2\npress HudCanvas/start_panel/StartButton\nwait 1\npress HudCanvas/GamePlayCanvas/PauseButton'
steps[10_complete]=$'press MenuCanvas/MainMenu/PlayButton\npress MenuCanvas/LevelSelection/Page/Level1/Unlocked\nwait-scene 1 20\nframes 2\npress HudCanvas/start_panel/StartButton\nwait 1\nkill-enemies\nwait 3\nkill-enemies\nwait 3\nkill-enemies\nwait 6'
steps[11_failed]=$'press MenuCanvas/MainMenu/PlayButton\npress MenuCanvas/LevelSelection/Page/Level1/Unlocked\nwait-scene 1 20\nframes 2\npress HudCanvas/start_panel/StartButton\nwait 1\ndamage-player 200\nwait 4'
for lang in ${LANGS:-English German Arabic}; do
  for s in "${!steps[@]}"; do
    d=$(mktemp -d); f="$d/s.th"
    printf 'set-pref TutFirstLevel int 1\nset-pref TutSecondLevel int 1\nexpect-scene preloading\nframes 2\npress PreloadCanvas/ConsentDialog/Box/YesButton\nwait-scene main_menu 20\nframes 2\npress MenuCanvas/Languages/%sButton\nframes 2\n%s\n' "$lang" "${steps[$s]}" > "$f"
    SDL_VIDEODRIVER=offscreen "$bin" --offline --screenshot "$out/${s}_$lang.png" --frames 40 --script "$f" --data-dir "$d/data" --seed 1 >/dev/null 2>"$d/err" || { echo "$s $lang failed"; tail -3 "$d/err"; }
    rm -rf "$d"
  done
done
