#!/bin/bash
# Killed by mines after a quick save, the player retries with F9 on the mission-failed screen
# and pauses before the quick load has run, then leaves for the main menu. The retry's wait
# must not follow the player: Continue (the quick save) brings a level that runs, and the
# player walks in it.
source "$(dirname "$0")/lib.sh"
small_window
level=data_DEMO/levels/level01
mine() { # name x z
    echo "<object type=\"LandMine\" name=\"$1\"><property_set><property name=\"position\" value=\"$2 0 $3\" /><property name=\"rotation\" value=\"1 0 0 0\" /></property_set></object>"
}
mines="$(mine m1 -650 0)$(mine m2 -650 25)$(mine m3 -650 -25)$(mine m4 -675 0)"
sed -i "s|</objects>|$mines</objects>|" "$level/objects.xml"
grep -q 'name="m4"' "$level/objects.xml" || fail "the mines were not placed"

# At 320 x 240: the pause screen's Main menu is at (235, 214), the main menu's Continue at (290, 76).
{
    printf '10 key down 63\n11 key up 63\n20 key down 17\n60 key up 17\n'
    # F9 on the mission-failed screen, Escape before the load runs.
    printf '85 key down 67\n86 key up 67\n87 key down 1\n87 key up 1\n'
    click 110 235 214
    click 140 290 76
    # Back in the level: walk backwards, away from the mines, then quick-save.
    printf '170 key down 31\n200 key up 31\n210 key down 63\n211 key up 63\n'
} > input.txt
./zelvane --profile test --level level01 --frames 225 --fixed-dt 0.1 --input input.txt --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
expected="state enter IngameState
state pause IngameState
state enter MissionFailedState
state exit MissionFailedState
state resume IngameState
state pause IngameState
state enter PauseState
state exit PauseState
state resume IngameState
state exit IngameState
state enter MainMenuState
state exit MainMenuState
state enter IngameState"
# (The run ends in the level, which then exits too.)
[ "$(grep '^state ' out.txt | head -n 13)" = "$expected" ] || fail "unexpected state changes:
$(grep '^state ' out.txt)"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }

# The start, where the first quick save was made, against where the last one found the player.
start="$(grep -A3 'name="player"' "$level/objects.xml" | sed -n 's/.*name="position" value="\([^"]*\)".*/\1/p' | head -n 1)"
read_quick_save
now="$(saved player position)"
[ -n "$now" ] || fail "the last quick save has no player position"
echo "start: ${start:-?}, after the walk: $now"
awk -v a="$start" -v b="$now" 'BEGIN { split(a, p, " "); split(b, q, " ");
    d = (p[1] - q[1]) ^ 2 + (p[3] - q[3]) ^ 2; exit !(d > 50 * 50) }' ||
    fail "the player did not move: the level left after the retry stood still ($now)"
echo "ok"
