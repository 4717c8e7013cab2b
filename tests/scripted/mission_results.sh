#!/bin/bash
# How a mission ends. Killed by mines after a quick save, the player gets the mission-failed
# screen and F9 retries from the quick save: the level goes on with the player alive. Completed
# by a script, the mission is accomplished; Return shows its statistics and Resume goes on to
# the mission map with the next sector. (The campaign's end is in whole_campaign.sh.)
source "$(dirname "$0")/lib.sh"
small_window
# The pause screen's Resume is clicked: at 640 x 480 it is at (168, 428).
sed -i 's|<video_mode>320 x 240</video_mode>|<video_mode>640 x 480</video_mode>|' config.xml
level=data_DEMO/levels/level01
cp "$level/objects.xml" objects.xml
mine() { # name x z
    echo "<object type=\"LandMine\" name=\"$1\"><property_set><property name=\"position\" value=\"$2 0 $3\" /><property name=\"rotation\" value=\"1 0 0 0\" /></property_set></object>"
}
mines="$(mine m1 -650 0)$(mine m2 -650 25)$(mine m3 -650 -25)$(mine m4 -675 0)"
sed -i "s|</objects>|$mines</objects>|" "$level/objects.xml"
grep -q 'name="m4"' "$level/objects.xml" || fail "the mines were not placed"

printf '10 key down 63\n11 key up 63\n20 key down 17\n60 key up 17\n85 key down 67\n86 key up 67\n' > input.txt
./zelvane --profile test --level level01 --frames 110 --fixed-dt 0.1 --input input.txt --log-states \
    --screenshot 75:failed.png > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
expected="state enter IngameState
state pause IngameState
state enter MissionFailedState
state exit MissionFailedState
state resume IngameState
state exit IngameState"
[ "$(grep '^state ' out.txt)" = "$expected" ] || fail "death did not lead to a retry from the quick save:
$(grep '^state ' out.txt)"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }

# The hall's trigger, moved to the start, completes the mission. Resume on the statistics goes
# on to the mission map: the hangar's sector is done, the valley's is current, and the autosave
# of the finished mission holds that progress.
cp objects.xml "$level/objects.xml"
sed -i 's|<property name="position" value="560 0 0" />|<property name="position" value="-950 0 0" />|' "$level/triggers.xml"
printf 'setMissionComplete()\n' > "$level/scripts/hall_entry.lua"
{
    printf '30 key down 28\n31 key up 28\n'
    click 60 168 428
} > input.txt
./zelvane --profile test --level level01 --frames 110 --fixed-dt 0.033 --input input.txt --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the second run ended with an error"; }
[ "$(grep '^state ' out.txt)" = "state enter IngameState
state pause IngameState
$STATES_MISSION_ACCOMPLISHED
state enter MapState
state exit MapState" ] || fail "the completed first mission did not lead to the map:
$(grep '^state ' out.txt)"
saves=data_DEMO/profiles/profile0/saves_profile.xml
autosave="data_DEMO/profiles/profile0/$(grep 'type_save="autosave"' "$saves" | sed -n 's/.*save_file="\([^"]*\)".*/\1/p')"
[ -f "$autosave" ] || fail "no autosave of the finished mission: $(cat "$saves")"
grep -q '<current_sector name="sector02"' "$autosave" || fail "the autosave does not lead on to the valley:
$(grep -A2 '<map' "$autosave")"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }

echo "ok"
