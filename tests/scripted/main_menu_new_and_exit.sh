#!/bin/bash
# The way into the game: intro, a new profile, the main menu, whose first button (New for a
# profile without saves) opens the mission map with the sector's comic over it (Escape closes
# it), whose mission button asks for the difficulty,
# whose Ok starts level01 through the in-game state; started again, Escape opens the exit
# question, a second Escape closes it, and Ok on it ends the game with 0.
source "$(dirname "$0")/lib.sh"
small_window

run() { # input file, frames, output log
    ./zelvane --frames "$2" --fixed-dt 0.033 --log-states --input "$1" > "$3" 2> "$3.err" ||
        { cat "$3.err" >&2; fail "the game ended with an error ($1)"; }
}

# At 320 x 240: the profile screen's "New" is at (160, 190) and "Play" at (116, 190); the
# menu's first button starts at 30 % of the height and ends at 93 % of the width; the map's
# mission button is at (131, 129) and the difficulty question's Ok at (126, 164); the exit
# question's Ok is at (132, 141).
{
    printf '25 key down 28\n26 key up 28\n'
    click 85 160 190
    printf '95 text T\n100 key down 28\n101 key up 28\n'
    click 160 290 76
    printf '205 key down 1\n206 key up 1\n'
    click 230 131 129
    click 240 126 164
} > new.txt
run new.txt 280 new.log
states="$(grep '^state ' new.log || true)"
[ "$(echo "$states" | head -13)" = "$STATES_INTO_FIRST_MISSION" ] || fail "New did not lead from the main menu over the map into the level:
$states"
grep -q "state exit IngameState" new.log || fail "the level did not run to the end of the run"
grep -q "ERROR" new.log.err && { cat new.log.err >&2; fail "the run printed an error"; }

# Started again the profile is chosen with "Play"; Escape twice opens and closes the
# question, a third time opens it and Ok ends the game long before the frame limit.
{
    printf '25 key down 28\n26 key up 28\n'
    click 85 116 190
    printf '160 key down 1\n161 key up 1\n170 key down 1\n171 key up 1\n180 key down 1\n181 key up 1\n'
    click 190 132 141
} > exit.txt
# A game that does not end is stopped after ten minutes (lib.sh), which says so in exit.log.err.
RUN_SECONDS=600 ./zelvane --frames 100000 --fixed-dt 0.033 --log-states --input exit.txt > exit.log 2> exit.log.err ||
    { cat exit.log.err >&2; fail "Ok on the exit question did not end the game with 0"; }
grep -q "state enter MainMenuState" exit.log || fail "the main menu was not reached before the exit question"
grep -q "state enter IngameState" exit.log && fail "the exit question started the game"
echo "OK"
