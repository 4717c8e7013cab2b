#!/bin/bash
# The whole demo campaign in one run of the game: the intro, a new profile, the main menu's
# New, the mission map (the first sector's comic over it), then each mission in turn, played
# with scripted input and ended with --lua help where a fight would take too long: the
# hangar's console, its exit; the plant's comic, its control desk, its exit; the core's
# destruction power, its reactor console and the final comic. Each mission is accomplished,
# its statistics lead back to the map (the next sector, the next mission), and the last one to
# the game-end screen, the closing comic and the main menu. At the end the profile holds the
# finished campaign and an autosave of each mission but the last. Then the core's demo exit,
# from the developer shortcut, leads to the demo-end screen and on to the main menu.
source "$(dirname "$0")/lib.sh"
small_window

# At 320 x 240: the profile screen's "New" is at (160, 190); the menu's first button is at
# (290, 76); the map's mission buttons are at (131, 129) for the hangar, (106, 56) for the
# plant and (147, 72) for the core, the difficulty question's Ok at (126, 164); the pause
# screen's Resume at (84, 214).
key() { # frame code: one press and release
    echo "$1 key down $2"
    echo "$(($1 + 1)) key up $2"
}
hold() { # frame frames code
    echo "$1 key down $3"
    echo "$(($1 + $2)) key up $3"
}
# The frames the three levels are entered at (each mission starts two frames after its Ok).
L1=246
L2=$((L1 + 240))
L3=$((L2 + 240))
# From a mission's accomplishment at frame $1: its statistics, Resume, and on the map the
# mission button at ($2, $3) and Ok.
accomplished_to_map() {
    key $(($1 + 30)) 28
    click $(($1 + 60)) 84 214
    click $(($1 + 130)) "$2" "$3"
    click $(($1 + 145)) 126 164
}
{
    key 25 28
    click 85 160 190
    echo "95 text T"
    key 100 28
    click 160 290 76
    key 205 1
    click 230 131 129
    click 240 126 164
    # The hangar: Activate at the console three times calls all six practice targets and
    # hands out the key card; the exit pad is then switched on.
    key $((L1 + 20)) 18
    key $((L1 + 30)) 18
    key $((L1 + 40)) 18
    accomplished_to_map $((L1 + 60)) 106 56
    # The plant: a few steps into the yard; its comic (closed with Escape), then the desk.
    hold $((L2 + 5)) 10 17
    key $((L2 + 50)) 1
    accomplished_to_map $((L2 + 80)) 147 72
    # The core: a few steps along the approach; the final comic (closed with Escape) ends the
    # mission, Resume the campaign: the game-end screen, Return, the closing comic, Escape.
    hold $((L3 + 5)) 10 17
    key $((L3 + 120)) 1
    key $((L3 + 150)) 28
    click $((L3 + 180)) 84 214
    key $((L3 + 240)) 28
    key $((L3 + 300)) 1
} > input.txt
# What the scripts stand in for: the shotgun picked up in the hangar, the hangar's exit pad; the plant's hall (its comic), its CE
# chest, bomb and receiver filled, its gallery, desk and exit pad; the core's CE chest filled,
# its four soldiers down, its balcony, reactor room and console.
lua() { # file, script names: a file running each of them
    local file="$1"
    shift
    printf 'runScript("%s")\n' "$@" > "$file"
}
lua level01_exit.lua exit.lua
sed -i '1i addPlayerWeapon("shotgun")' level01_exit.lua
lua level02_hall.lua hall_entry.lua
lua level02_ce.lua chest_yard.lua bomb_gallery.lua receiver_control.lua gallery_entry.lua
lua level02_end.lua control_desk_use.lua exit.lua
lua level03_fight.lua chest_arena.lua soldier_down.lua soldier_down.lua soldier_down.lua soldier_down.lua
lua level03_end.lua arena_entry.lua reactor_entry.lua reactor_console_use.lua
./zelvane --frames $((L3 + 340)) --fixed-dt 0.033 --log-states --input input.txt \
    --lua $((L1 + 60)):level01_exit.lua --lua $((L2 + 20)):level02_hall.lua --lua $((L2 + 60)):level02_ce.lua \
    --lua $((L2 + 80)):level02_end.lua --lua $((L3 + 10)):level03_fight.lua --lua $((L3 + 20)):level03_end.lua \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the campaign ended with an error"; }
! grep -q "ERROR" out.txt err.txt || fail "$(grep -h ERROR out.txt err.txt)"

# The states, in order: the way in, then each mission with its end.
mission_to_map="$STATES_MISSION_ACCOMPLISHED
state enter MapState
state exit MapState
state enter IngameState"
comic_over_level="state pause IngameState
state enter ComicState
state exit ComicState
state resume IngameState"
expected="$STATES_INTO_FIRST_MISSION
state pause IngameState
$mission_to_map
$comic_over_level
state pause IngameState
$mission_to_map
$comic_over_level
state pause IngameState
$STATES_MISSION_ACCOMPLISHED
state enter GameEndState
state exit GameEndState
state enter ComicState
state exit ComicState
state enter MainMenuState
state exit MainMenuState"
[ "$(grep '^state ' out.txt)" = "$expected" ] || fail "the campaign did not go its way:
$(diff <(echo "$expected") <(grep '^state ' out.txt))"

# The profile: the campaign is finished (no current sector), and the missions before the last
# left their autosaves, the hangar's leading to the valley's sector, the plant's with it done.
profile=data_DEMO/profiles/profile0
! grep -q current_sector "$profile/map_profile.xml" || fail "the finished campaign was not kept: $(cat "$profile/map_profile.xml")"
[ "$(grep -c 'type_save="autosave"' "$profile/saves_profile.xml")" = 2 ] ||
    fail "not two autosaves: $(cat "$profile/saves_profile.xml")"
autosave() { # level name
    local file
    file="$(grep "type_save=\"autosave\" level_name=\"$1\"" "$profile/saves_profile.xml" | sed -n 's/.*save_file="\([^"]*\)".*/\1/p')"
    [ -n "$file" ] && [ -f "$profile/$file" ] || fail "no autosave of \"$1\": $(cat "$profile/saves_profile.xml")"
    tr -d '\n' < "$profile/$file"
}
autosave level01 | grep -q '<current_sector name="sector02" */>' || fail "the hangar's autosave does not lead on to the valley"
autosave level02 | grep -q '<current_sector name="sector02"> *<complete_level name="level02" */>' ||
    fail "the plant's autosave does not hold the plant done"
# What the player carried: the plant's save holds the shotgun picked up in the hangar and knows
# the EMP wave learnt there.
autosave level02 | grep -q '<weapon name="shotgun" pickUpInLevel="level01">' || fail "the shotgun was not carried into the plant"
autosave level02 | sed -n 's|.*<emp>\(.*\)</emp>.*|\1|p' | grep -q 'name="isKnown" value="true"' ||
    fail "the EMP wave was not carried into the plant"

# The demo's own way out of the core ends the demo; Return there leads to the main menu.
lua demo_exit.lua demo_exit.lua
{ key 60 28; } > input.txt
./zelvane --profile demo --level level03 --frames 80 --fixed-dt 0.033 --log-states --input input.txt \
    --lua 10:demo_exit.lua > out.txt 2> err.txt || { cat err.txt >&2; fail "the demo exit ended with an error"; }
! grep -q "ERROR" out.txt err.txt || fail "$(grep -h ERROR out.txt err.txt)"
expected="state enter IngameState
state exit IngameState
state enter DemoEndState
state exit DemoEndState
state enter MainMenuState
state exit MainMenuState"
[ "$(grep '^state ' out.txt)" = "$expected" ] || fail "the demo exit did not lead to the demo end:
$(grep '^state ' out.txt)"
echo "ok"
