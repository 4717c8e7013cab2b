#!/bin/bash
# From the intro to the profile screen: create a profile by typing its name, land on the main
# menu, find it stored as current; start again and it is listed, selected and can be played;
# Escape on the profile screen with no window open ends the game.
source "$(dirname "$0")/lib.sh"
NAME="Tester Ü"
LETTERS=(T e s t e r " " Ü) # the name, one typed character per frame

run() { # input file, frames, output log
    ./zelvane --frames "$2" --fixed-dt 0.033 --log-states --input "$1" > "$3" 2> "$3.err" ||
        { cat "$3.err" >&2; fail "the game ended with an error ($1)"; }
}

# The intro leaves on the release of Return; the profile screen is ready once faded in.
# At 1024 x 768 the "New" button is at (512, 610) and "Play" ("btnLoad") at (373, 610).
intro_to_profiles() {
    cat <<INPUT
25 key down 28
26 key up 28
85 mouse move -3000 -3000
86 mouse move $1 $2
88 mouse down 0
89 mouse up 0
INPUT
}

{
    intro_to_profiles 512 610
    frame=95
    for ch in "${LETTERS[@]}"; do
        echo "$frame text $ch"
        frame=$((frame + 1))
    done
    echo "110 key down 28"
    echo "111 key up 28"
} > create.txt
run create.txt 140 create.log
grep -q "state enter ProfileState" create.log || fail "the profile screen was not entered"
grep -q "state enter MainMenuState" create.log || fail "creating a profile did not lead to the main menu"
grep -q "<profile name=\"$NAME\" folder=\"profile0\" isCurrent=\"true\"" data_DEMO/profiles/profiles.xml ||
    { cat data_DEMO/profiles/profiles.xml >&2; fail "profiles.xml does not hold \"$NAME\" as the current profile"; }
for f in config_profile.xml saves_profile.xml map_profile.xml; do
    [ -f "data_DEMO/profiles/profile0/$f" ] || fail "the new profile has no $f"
done

# Started again: the stored profile is selected, so "Play" goes straight to the main menu.
intro_to_profiles 373 610 > choose.txt
run choose.txt 160 choose.log
grep -q "state enter MainMenuState" choose.log || fail "the stored profile was not selected on the profile screen"

# Escape with no window open ends the game long before the frame limit.
printf '25 key down 28\n26 key up 28\n85 key down 1\n86 key up 1\n' > escape.txt
# A game that does not end is stopped after ten minutes (lib.sh), which says so in escape.log.
RUN_SECONDS=600 ./zelvane --frames 100000 --fixed-dt 0.033 --log-states --input escape.txt > escape.log 2>&1 ||
    fail "Escape on the profile screen did not end the game: $(tail -n 8 escape.log)"
grep -q "state enter ProfileState" escape.log || fail "the profile screen was not entered before Escape"
echo "OK"
