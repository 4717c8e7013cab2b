#!/usr/bin/env bash
# The heads-up display in level01, read from screenshots at the default 1024x768: the tutorial
# message types its text, the console hands out the red key card, three uses of the console
# complete the primary objective and show its notice (and the exit on the minimap), a shot
# of the weapon the wheel took changes the ammunition shown, and the minimap turns with the player.
source "$(dirname "$0")/lib.sh"

cat > input.txt <<'INPUT'
14 key down 18
15 key up 18
17 key down 18
18 key up 18
20 key down 18
21 key up 18
27 mouse move 0 0 -120
31 mouse down 0
32 mouse up 0
37 mouse move 800 0
INPUT
shots=()
for frame in 5 12 26 30 36 42; do shots+=(--screenshot "$frame:shot_$frame.png"); done
# The player carries the shotgun and the plasma rifle as if picked up, the rifle in hand; the
# wheel turned back takes the shotgun.
printf 'addPlayerWeapon("shotgun")\naddPlayerWeapon("plasma_rifle")\n' > arm.lua
./zelvane --profile test --level level01 --frames 43 --fixed-dt 0.1 --input input.txt "${shots[@]}" --lua 3:arm.lua \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
for frame in 5 12 26 30 36 42; do [ -s "shot_$frame.png" ] || fail "no screenshot of frame $frame"; done

# Mean grey level of a region (width x height + x + y) of a screenshot, and the difference of
# one region between two screenshots.
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:; }
changed() {
    convert "$1" -crop "$3" +repage a.png && convert "$2" -crop "$3" +repage b.png
    local pixels
    pixels=$(compare -metric AE -fuzz 10% a.png b.png null: 2>&1 || true)
    [[ "$pixels" =~ ^[0-9]+$ ]] || fail "cannot compare $1 and $2: $pixels"
    echo "$pixels"
}
# How much redder than green a region is.
redness() { convert "$1" -crop "$2" +repage -format "%[fx:mean.r - mean.g]" info:; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 > b + 0) }'; }

message=480x100+340+34
typed=$(changed shot_5.png shot_12.png "$message")
above "$typed" 50 || fail "the tutorial message did not type on between frames 5 and 12 ($typed pixels changed)"

card=28x38+18+620
above "$(redness shot_26.png $card)" "$(awk -v r="$(redness shot_12.png $card)" 'BEGIN { print r + 0.1 }')" ||
    fail "the red key card did not appear after using the console"

band=512x72+379+150
noticed=$(changed shot_12.png shot_26.png "$band")
above "$noticed" 2000 || fail "no objective notice after the third use of the console ($noticed pixels changed)"

ammo=160x30+850+648
fired=$(changed shot_30.png shot_36.png "$ammo")
above "$fired" 10 || fail "the ammunition shown did not change with a shot ($fired pixels changed)"
# The exit's green marker: ahead of the player at the start of the level (the top of the map),
# off to a side after the turn.
minimap=184x184+819+23
green() { convert "$1" -crop "$minimap" +repage -crop "$2" +repage \
    -fx "(r < 0.5 && g > 0.75 && b < 0.75) ? 1 : 0" -format "%[fx:mean * w * h]" info:; }
top_before=$(green shot_30.png 184x60+0+0)
top_after=$(green shot_42.png 184x60+0+0)
all_after=$(green shot_42.png 184x184+0+0)
above "$top_before" 10 || fail "no exit marker at the top of the minimap before the turn ($top_before pixels)"
above "$all_after" 10 || fail "the exit marker is gone from the minimap after the turn"
above "$(awk -v t="$top_before" 'BEGIN { print t / 2 }')" "$top_after" ||
    fail "the minimap did not turn with the player (exit marker pixels at the top: $top_before, then $top_after)"

echo "HUD: message typed ($typed), card shown, notice ($noticed), ammunition ($fired)"
