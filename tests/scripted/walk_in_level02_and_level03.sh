# The plant and the core load from the front end's developer shortcut, run their start
# scripts and let the player walk: a few steps forward from the start, then a quick save
# (F5) whose player has moved along +X, with no error on the way. Then their ends, with the
# player put down beside them: the plant's exit pad only completes the mission once the
# control desk has been used (E), the core's reactor console shows the final comic (which ends
# the mission when closed), and the core's demo exit ends the demo.
source "$(dirname "$0")/lib.sh"
small_window

cat > walk.txt <<'END'
3 key down 17
18 key up 17
22 key down 63
22 key up 63
END
# The player's saved position in the quick save.
saved_position() {
    tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g' \
        | awk 'index($0, "<object name=\"player\"") == 1 && !found { print; found = 1 }' \
        | sed 's/<available_weapons.*//' | sed -n 's/.*<property name="position" value="\([^"]*\)".*/\1/p'
}
# level, frames, input file: runs it with the state trace in states.txt.
play() {
    ./zelvane --profile test --level "$1" --frames "$2" --fixed-dt 0.1 --input "$3" --log-states \
        > states.txt 2> err.txt || { cat err.txt >&2; fail "$1: the run ended with an error"; }
    ! grep -q "ERROR" states.txt err.txt || fail "$1: $(grep -h ERROR states.txt err.txt)"
}

# level, start x: one and a half seconds of MoveForward carry the player well past it.
for run in "level02 -2200" "level03 -3200"; do
    set -- $run
    play "$1" 25 walk.txt
    position="$(saved_position)"
    [ -n "$position" ] || fail "$1: the quick save holds no player position"
    echo "$position" | awk -v start="$2" '{ exit !($1 > start + 200 && $2 > -5 && $2 < 20 && $3 > -60 && $3 < 60) }' \
        || fail "$1: the player did not walk forward from x $2: $position"
    echo "$1: walked to $position"
done

# Puts the player of level $1 at $2 in this copy of the data.
place_player() {
    local objects=data_DEMO/levels/$1/objects.xml
    awk -v at="$2" '/<object type="Player"/ { player = 1 }
        player && /name="position"/ { sub(/value="[^"]*"/, "value=\"" at "\""); player = 0 } { print }' \
        "$objects" > objects.tmp && mv objects.tmp "$objects"
}
printf '6 key down 17\n14 key up 17\n' > to_pad.txt
printf '3 key down 18\n4 key up 18\n6 key down 17\n14 key up 17\n' > use_then_pad.txt
printf '3 key down 18\n4 key up 18\n' > use.txt
: > nothing.txt
# level, where the player stands, input, frames, the state that must (or, after "!", must not) come.
while read -r level at input frames expected; do
    place_player "$level" "${at//_/ }"
    play "$level" "$frames" "$input"
    if [[ "$expected" == !* ]]; then
        ! grep -q "state enter ${expected#!}" states.txt || fail "$level at $at with $input: ${expected#!} came"
    else
        grep -q "state enter $expected" states.txt || fail "$level at $at with $input: no $expected in $(cat states.txt)"
    fi
done <<'END'
level02 2450_150_-1090 to_pad.txt 20 !MissionAccomplishedState
level02 2450_150_-1090 use_then_pad.txt 20 MissionAccomplishedState
level03 2300_150_200 use.txt 30 ComicState
level03 2000_15_1120 nothing.txt 8 DemoEndState
END
echo "ok"
