#!/usr/bin/env bash
# Makes every clip of the game under data/audio/: voice lines spoken by espeak-ng from text,
# sound effects, jingles and music loops synthesised by sox. Every clip is mono Ogg Vorbis at
# 22.05 kHz, made as loud as loudness.txt says for its kind, measured in LUFS by
# tools/clip_loudness.c (libebur128), which the script compiles for itself. The files are
# committed, so a build never needs this script; run it again after changing a line or a sound
# here (the output is the same on every run).
#   data/audio/make_clips.sh            make every clip
#   data/audio/make_clips.sh --check    list clips of README.md that are missing
set -euo pipefail
cd "$(dirname "$0")"

rate=22050
quality=3

if [ "${1:-}" = "--check" ]; then
  status=0
  for name in $(sed -n 's/^| `\([a-z0-9_]*\)` .*/\1/p' README.md); do
    [ -f "$name.ogg" ] || { echo "missing: $name.ogg"; status=1; }
  done
  exit $status
fi

for tool in espeak-ng sox cc; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
meter="$work/clip_loudness"
cc -O2 -o "$meter" ../../tools/clip_loudness.c -lebur128 -lsndfile -lm ||
  { echo "tools/clip_loudness.c does not build (apt-get install libebur128-dev libsndfile1-dev)" >&2; exit 1; }

# target_of NAME: "measure target" of the clip's kind in loudness.txt.
target_of() {
  local -
  set -f # the patterns are matched against the name, not against files
  local kind measure target pats p
  while read -r kind measure target pats; do
    [[ -z "$kind" || "$kind" == \#* ]] && continue
    for p in $pats; do
      # shellcheck disable=SC2053
      [[ "$1" == $p ]] && { echo "$measure $target"; return; }
    done
  done <loudness.txt
  echo "loudness.txt gives no kind for $1" >&2
  return 1
}

# sox with repeatable noise (-R), quiet. Noise is turned down before it is filtered, so no
# filter clips.
sx() { sox -R -q "$@"; }

# Leading and trailing quiet cut away, so a line's length is what the listener hears.
trim='silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse'

# encode NAME WAV [EFFECTS...]: writes NAME.ogg from WAV at its kind's loudness, its peak kept
# under -1 dBFS.
encode() {
  local name=$1 wav=$2
  shift 2
  local pre="$work/$name.pre.wav" measure target integrated momentary peak
  sx "$wav" -r $rate -c 1 "$pre" gain -6 "$@" norm -1
  read -r measure target < <(target_of "$name")
  read -r integrated momentary peak < <("$meter" "$pre")
  local have=$momentary
  [ "$measure" = integrated ] && have=$integrated
  local gain
  gain=$(awk -v t="$target" -v h="$have" -v p="$peak" 'BEGIN { g = t - h; if (p + g > -1) g = -1 - p; printf "%.2f", g }')
  sx "$pre" -C $quality "$name.ogg" gain "$gain"
  printf '%-24s %-10s %6s LUFS (target %s)\n' "$name" "$measure" "$(awk -v h="$have" -v g="$gain" 'BEGIN { printf "%.1f", h + g }')" "$target"
}

# Commander on the radio: narrow band, a little grit.
radio() {
  local name=$1 text=$2
  espeak-ng -v en-us+m3 -s 155 -p 40 -a 180 -w "$work/$name.wav" "$text"
  encode "$name" "$work/$name.wav" $trim highpass 300 lowpass 3200 overdrive 4 5
}

# A voice in the field (taunts, praise, shouts): full band.
voice() {
  local name=$1 text=$2 variant=${3:-m1} pitch=${4:-45} speed=${5:-160}
  espeak-ng -v "en-us+$variant" -s "$speed" -p "$pitch" -a 180 -w "$work/$name.wav" "$text"
  encode "$name" "$work/$name.wav" $trim
}

# synth NAME SECONDS SYNTH-AND-EFFECTS...: a sound made from nothing.
synth() {
  local name=$1 secs=$2
  shift 2
  sx -n -r $rate -c 1 "$work/$name.wav" synth "$secs" "$@"
  encode "$name" "$work/$name.wav"
}

# chain NAME PART...: parts (wav stems in the work folder) one after another.
chain() {
  local name=$1
  shift
  local files=()
  for p in "$@"; do files+=("$work/$p.wav"); done
  sx "${files[@]}" "$work/$name.wav"
  encode "$name" "$work/$name.wav"
}

# part STEM SECONDS SYNTH...: a piece for chain or mix, not encoded.
part() {
  local stem=$1 secs=$2
  shift 2
  sx -n -r $rate -c 1 "$work/$stem.wav" synth "$secs" "$@"
}

# mix NAME PART...: parts sounding together.
mix() {
  local name=$1
  shift
  local files=()
  for p in "$@"; do files+=("$work/$p.wav"); done
  sx -m "${files[@]}" "$work/$name.wav"
  encode "$name" "$work/$name.wav"
}

# Voice lines of the level.
numbers=(No One Two Three Four Five Six Seven Eight Nine Ten)
for n in "${!numbers[@]}"; do
  if [ "$n" -eq 1 ]; then radio "mans_left_$n" "One enemy left"; else radio "mans_left_$n" "${numbers[$n]} enemies left"; fi
done
radio dont_waste_bullet_1 "Don't waste bullets"
radio dont_waste_bullet_2 "Watch your ammo, soldier"
voice golden_bullet_1 "Golden shot!" m3 55 150
voice golden_bullet_2 "What a shot!" m3 55 150
voice head_shot "Head shot!" m3 50 150
radio kill_them_all_1 "Kill them all!"
radio kill_them_all_2 "Take them all down!"
voice looser "Loser!" m2 35 140
radio mission_accom_1 "Mission accomplished"
radio mission_accom_2 "Mission accomplished. Well done, soldier"
radio open_fire "Open fire!"
radio request_air_support "Requesting air support"
radio shoot_for_head "Shoot for the head"
radio try_again "Try again"
radio try_some_time "Try some other time"
radio under_heavy_fire "We are under heavy fire!"
voice you_are_notgood "You are not good" m2 35 150
voice you_not_forjob "You are not for this job" m2 35 150
radio you_are_spotted_1 "You are spotted"
radio you_are_spotted_2 "They have spotted you"
radio generic_mission_fail_1 "Mission failed"
radio generic_mission_fail_2 "Mission failed. Fall back"
radio wave_sounds_1 "Here they come"
radio wave_sounds_2 "Enemy wave incoming"
radio wave_sounds_3 "Contact! Get ready"
radio start_voice_1 "Let's move"
radio start_voice_2 "Eliminate all hostiles"
radio start_voice_3 "Good luck, soldier"
voice good_job_1 "Good job!" m3 50 150
voice good_job_2 "Well done, soldier" m3 50 150
voice good_job_3 "Excellent work" m3 50 150
voice request_air_strike "Air strike on the way" m3 45 165
voice enemy_die_1 "Aaargh" m7 20 120
voice enemy_die_2 "Ugh" m4 25 120
voice enemy_die_3 "Nooo" m2 25 110
voice player_killed_1 "Aaah" m1 30 110
voice player_killed_2 "Ugh, I'm hit" m1 30 130

# Buttons and menus.
synth click 0.035 sine 1900 fade 0 0.035 0.03
part back_a 0.06 sine 900 fade 0 0.06 0.02
part back_b 0.09 sine 600 fade 0 0.09 0.07
chain back_btn back_a back_b
part coin_a 0.07 sine 1320 fade 0 0.07 0.02
part coin_b 0.25 sine 1760 fade 0 0.25 0.22
chain buy_btn coin_a coin_b
synth upgrade_btn 0.35 sine 400-1400 fade 0 0.35 0.1
part clack_a 0.05 noise vol 0.5 bandpass 2500 800 fade 0 0.05 0.04
part clack_gap 0.05 sine 0 vol 0
part clack_b 0.07 noise vol 0.5 bandpass 1600 600 fade 0 0.07 0.06
chain weapon_equip_btn clack_a clack_gap clack_b
synth lock 0.22 square 140 vol 0.5 lowpass 1200 fade 0 0.22 0.05
part medic_a 0.5 sine 660 fade 0.02 0.5 0.3
part medic_b 0.5 sine 880 fade 0.1 0.5 0.3
mix medic_sound medic_a medic_b
synth play_sound 0.3 sine 300-900 fade 0 0.3 0.15
synth hit_sound 0.25 sine 90-40 fade 0 0.25 0.2 overdrive 10

# Weapons and the battlefield.
part shot_crack 0.08 noise vol 0.5 highpass 1500 fade 0 0.08 0.07
part shot_body 0.35 noise vol 0.5 lowpass 2500 fade 0 0.35 0.33
part shot_thump 0.2 sine 120-40 fade 0 0.2 0.18
mix fire_sound shot_crack shot_body shot_thump
mix rifle_shot shot_crack shot_body shot_thump
part pistol_body 0.2 noise vol 0.5 lowpass 3500 fade 0 0.2 0.19
mix pistol_shot shot_crack pistol_body
part sniper_crack 0.12 noise vol 0.5 highpass 1200 fade 0 0.12 0.11
part sniper_body 0.7 noise vol 0.5 lowpass 1800 fade 0 0.7 0.68
part sniper_thump 0.35 sine 90-30 fade 0 0.35 0.33
mix sniper_shot sniper_crack sniper_body sniper_thump
synth empty_click 0.03 noise vol 0.5 bandpass 4200 600 fade 0 0.03 0.028
part enemy_body 0.3 noise vol 0.5 lowpass 1500 fade 0 0.3 0.29
mix enemy_shot enemy_body shot_thump
# A shot that lands: a short bright tick.
part hit_tick 0.03 square 2400 vol 0.4 fade 0 0.03 0.025
part hit_snap 0.06 noise vol 0.5 bandpass 4000 1500 fade 0 0.06 0.055
mix hit_marker hit_tick hit_snap
voice player_hurt "Ugh" m1 30 140
part blast_body 1.6 brownnoise vol 0.5 lowpass 700 fade 0 1.6 1.5
part blast_boom 0.8 sine 70-25 fade 0 0.8 0.75
mix barrel_blast blast_body blast_boom
part heli_whine 1.2 sawtooth 600-150 vol 0.4 lowpass 2000 fade 0 1.2 0.6
mix heli_destroy_sound blast_body blast_boom heli_whine
part alarm_hi 0.12 square 1000 vol 0.5 lowpass 3000 fade 0 0.12 0.02
part alarm_gap 0.06 sine 0 vol 0
chain spotted_sound alarm_hi alarm_gap alarm_hi alarm_gap alarm_hi
part far_gun 0.6 noise vol 0.5 lowpass 900 fade 0 0.6 0.55 vol 0.6
part far_boom 1.4 brownnoise vol 0.5 lowpass 300 fade 0.05 1.4 1.2
chain random_military_sound far_gun far_gun far_boom

# Footsteps, one of each foot and a scuff, on the two grounds of the arenas.
step() {
  local name=$1 secs=$2 centre=$3 width=$4 thump=$5
  part "${name}_grit" "$secs" brownnoise vol 0.5 bandpass "$centre" "$width" fade 0 "$secs" "$(awk -v s="$secs" 'BEGIN { print s * 0.9 }')"
  part "${name}_heel" 0.05 sine "$thump" fade 0 0.05 0.045
  mix "$name" "${name}_grit" "${name}_heel"
}
step step_dirt_1 0.11 900 700 95-50
step step_dirt_2 0.10 1100 800 90-45
step step_dirt_3 0.12 800 600 100-55
step step_concrete_1 0.06 2600 1400 140-70
step step_concrete_2 0.05 3000 1600 130-65
step step_concrete_3 0.07 2300 1200 150-75

# A reload: the magazine pulled out, the new one slapped in, the bolt racked.
part mag_slide 0.12 noise vol 0.5 bandpass 1800 900 fade 0.02 0.12 0.08
part mag_click 0.03 noise vol 0.5 bandpass 3500 900 fade 0 0.03 0.028
chain mag_out mag_click mag_slide
part mag_slap 0.05 noise vol 0.5 bandpass 1200 700 fade 0 0.05 0.045
part mag_thud 0.06 sine 180-90 fade 0 0.06 0.05
mix mag_in mag_slap mag_thud mag_click
part bolt_back 0.07 noise vol 0.5 bandpass 2400 1000 fade 0 0.07 0.05
part bolt_gap 0.08 sine 0 vol 0
part bolt_home 0.06 noise vol 0.5 bandpass 3200 1200 fade 0 0.06 0.055
chain bolt_rack bolt_back bolt_gap bolt_home

# Spent casings: brass bouncing twice on the ground.
casing() {
  local name=$1 hz=$2 gap=$3
  part "${name}_ring" 0.09 sine "$hz" sine "$((hz * 27 / 10))" fade 0 0.09 0.085
  part "${name}_quiet" 0.09 sine "$hz" fade 0 0.09 0.085 vol 0.4
  part "${name}_gap" "$gap" sine 0 vol 0
  chain "$name" "${name}_ring" "${name}_gap" "${name}_quiet"
}
casing casing_1 3900 0.07
casing casing_2 4400 0.05
casing casing_3 3500 0.09

# Bullets striking what they hit.
part imp_dirt_puff 0.16 brownnoise vol 0.5 lowpass 1400 fade 0 0.16 0.15
part imp_dirt_thud 0.08 sine 110-50 fade 0 0.08 0.07
mix impact_dirt_1 imp_dirt_puff imp_dirt_thud
part imp_dirt_spray 0.2 noise vol 0.5 bandpass 1500 1200 fade 0 0.2 0.19
mix impact_dirt_2 imp_dirt_spray imp_dirt_thud
part imp_conc_crack 0.05 noise vol 0.5 highpass 2500 fade 0 0.05 0.045
part imp_conc_chips 0.22 noise vol 0.5 bandpass 3500 2000 fade 0 0.22 0.21 vol 0.5
mix impact_concrete_1 imp_conc_crack imp_conc_chips
part imp_conc_ric 0.35 sine 3200-1900 fade 0 0.35 0.3 vol 0.5
mix impact_concrete_2 imp_conc_crack imp_conc_ric
part imp_wood_knock 0.09 noise vol 0.5 bandpass 700 400 fade 0 0.09 0.085
part imp_wood_body 0.12 sine 240-160 fade 0 0.12 0.11
mix impact_wood_1 imp_wood_knock imp_wood_body
part imp_wood_split 0.14 noise vol 0.5 bandpass 1100 600 fade 0 0.14 0.13
mix impact_wood_2 imp_wood_split imp_wood_body
part imp_metal_ping 0.3 sine 2100 sine 5300 fade 0 0.3 0.28
part imp_metal_hit 0.03 noise vol 0.5 highpass 3000 fade 0 0.03 0.028
mix impact_metal_1 imp_metal_ping imp_metal_hit
part imp_metal_clang 0.4 sine 1400 sine 3700 fade 0 0.4 0.38
mix impact_metal_2 imp_metal_clang imp_metal_hit
part imp_flesh_thud 0.1 brownnoise vol 0.5 lowpass 500 fade 0 0.1 0.09
part imp_flesh_low 0.08 sine 80-40 fade 0 0.08 0.07
mix impact_flesh_1 imp_flesh_thud imp_flesh_low
part imp_flesh_slap 0.07 noise vol 0.5 bandpass 900 500 fade 0 0.07 0.065
mix impact_flesh_2 imp_flesh_slap imp_flesh_low

# The air strike: the jet's roar as it passes (looped while it flies), the far rumble of the
# run coming in, the bombs' whistle as they fall, and each burst.
part jet_roar 2.0 pinknoise vol 0.5 lowpass 3500 highpass 80 tremolo 0.5 10
part jet_whine 2.0 sine 1800 vol 0.08
mix jet_pass jet_roar jet_whine
synth strike_rumble 2.2 brownnoise vol 0.5 lowpass 180 tremolo 3 40 fade 0.6 2.2 1.0
synth bomb_whistle 0.9 sine 2600-900 vol 0.5 tremolo 18 15 fade 0.15 0.9 0.05
part burst_crack 0.1 noise vol 0.5 highpass 1000 fade 0 0.1 0.09
mix bomb_burst blast_body blast_boom burst_crack

# Each arena's air: wind over the yard, the town's far hum in the street, machines in the depot.
part wind_low 8.0 brownnoise vol 0.5 lowpass 350 tremolo 0.25 60
part wind_high 8.0 pinknoise vol 0.5 bandpass 1200 900 tremolo 0.125 80 vol 0.15
mix ambience_yard wind_low wind_high
part town_hum 8.0 brownnoise vol 0.5 lowpass 220 tremolo 0.5 20
part town_far 8.0 pinknoise vol 0.5 bandpass 600 400 tremolo 0.375 70 vol 0.3
mix ambience_street town_hum town_far
part depot_mains 8.0 sine 50 sine 100 vol 0.3 tremolo 0.25 10
part depot_air 8.0 brownnoise vol 0.5 lowpass 400 vol 0.4
part depot_fan 8.0 pinknoise vol 0.5 bandpass 2200 300 tremolo 6 30 vol 0.1
mix ambience_depot depot_mains depot_air depot_fan

# Jingles and music.
chain_notes() {
  local name=$1 len=$2
  shift 2
  local parts=() i=0
  for note in "$@"; do
    part "${name}_n$i" "$len" pluck "$note" fade 0 "$len" 0.05
    parts+=("${name}_n$i")
    i=$((i + 1))
  done
  chain "$name" "${parts[@]}"
}
chain_notes success_music 0.16 C4 E4 G4 C5 E5 G5 C6
chain_notes fail_music 0.3 G3 F#3 F3 E3

# A music loop: bars of a chord (three plucked voices) under a walking bass.
loop() {
  local name=$1 bar=$2
  shift 2
  local parts=() i=0
  for chord in "$@"; do
    read -r a b c bass <<<"$chord"
    local voices=()
    for note in "$a" "$b" "$c"; do
      part "${name}_v$i$note" "$bar" pluck "$note" fade 0 "$bar" 0.1
      voices+=("$work/${name}_v$i$note.wav")
    done
    # The bass and a soft pad hold through the bar, fading only for a breath at its ends, so
    # the loop never falls silent between chords.
    part "${name}_b$i" "$bar" sine "$bass" fade 0.02 "$bar" 0.03 tremolo 4 30 vol 0.5
    part "${name}_p$i" "$bar" sine "$a" fade 0.02 "$bar" 0.03 vol 0.15
    sx -m "${voices[@]}" "$work/${name}_b$i.wav" "$work/${name}_p$i.wav" "$work/${name}_m$i.wav"
    parts+=("${name}_m$i")
    i=$((i + 1))
  done
  chain "$name" "${parts[@]}"
}
loop menu_music 1.5 "A3 C4 E4 A2" "F3 A3 C4 F2" "C3 E3 G3 C2" "G3 B3 D4 G2" \
  "A3 C4 E4 A2" "F3 A3 C4 F2" "D3 F3 A3 D2" "E3 G#3 B3 E2"
loop level_music 1.0 "D3 F3 A3 D2" "D3 F3 A3 D2" "C3 E3 G3 C2" "A#2 D3 F3 A#1" \
  "D3 F3 A3 D2" "D3 F3 A3 D2" "C3 E3 G3 C2" "A2 C#3 E3 A1"

echo "made $(ls -1 ./*.ogg | wc -l) clips in data/audio/"
