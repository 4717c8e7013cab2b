#!/bin/bash
# The sector comic over the mission map takes every click itself: a fresh profile's New Game
# opens the map with the comic; Next turns to the second page, which has no buttons and turns by
# itself. Clicks where Next was and in the middle of that page reach nothing of the map beneath
# (once they hit its Main menu button, which built the main menu beside the map's windows and
# ended the game, or opened its Start mission question over the comic). Return reads on: the
# comic closes to the map, whose Escape leads to the main menu; the game ends normally.
source "$(dirname "$0")/lib.sh"
small_window

# At 320 x 240: the profile screen's "New" is at (160, 190), the main menu's first button at
# (290, 76); the comic's Next lies at the bottom right (290, 228).
{
    printf '25 key down 28\n26 key up 28\n'
    click 85 160 190
    printf '95 text T\n100 key down 28\n101 key up 28\n'
    click 160 290 76
    click 230 290 228
    click 270 290 228
    click 285 160 120
    click 300 60 228
    printf '320 key down 28\n321 key up 28\n'
    printf '360 key down 1\n361 key up 1\n'
} > clicks.txt
./zelvane --frames 400 --fixed-dt 0.033 --log-states --input clicks.txt --screenshot 265:page2.png \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the game ended with an error (exit $?)"; }
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }
states="$(grep '^state ' out.txt || true)"
expected="state enter MainMenuState
state exit MainMenuState
state enter MapState
state pause MapState
state enter ComicState
state exit ComicState
state resume MapState
state exit MapState
state enter MainMenuState"
[ "$(echo "$states" | sed -n '/state enter MainMenuState/,$p' | head -9)" = "$expected" ] ||
    fail "the clicks on the comic's second page did not stay on the comic, or Return did not close it:
$states"
echo "$states" | grep -q "IngameState" && fail "a click on the comic started the mission: $states"
picture_shows page2.png
echo "ok"
