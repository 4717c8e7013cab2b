#!/bin/bash
# A level in its closing seconds (a script scheduled the final comic; the player has no
# control) is left through the pause screen. A save in that window is refused with a message,
# since it could never be finished; and the comic's timer does not follow the player into the
# level loaded next, where it would open the comic and mark that level complete.
source "$(dirname "$0")/lib.sh"
small_window

# At 320 x 240: the pause screen's Save is at (160, 197) and Load at (235, 197); the save and
# load list's first line at (100, 81) and its Save/Load button at (108, 208).
printf 'showFinalComic("Comic04", 2)\n' > closing.lua
{
    # A save while the level plays, to load later.
    printf '20 key down 1\n21 key up 1\n'
    click 50 160 197
    click 60 100 81
    click 70 108 208
    printf '100 key down 1\n101 key up 1\n'
    # The closing seconds start at frame 130: pause, try to save, then load the first save.
    printf '135 key down 1\n136 key up 1\n'
    click 165 160 197
    click 175 100 81
    click 185 108 208
    printf '215 key down 1\n216 key up 1\n'
    # The load screen fades in before it takes clicks.
    click 245 235 197
    click 275 100 81
    click 285 108 208
} > input.txt
# 0.033 s frames: after the load, over 4 s of play, twice the comic's delay.
./zelvane --profile test --level level01 --frames 440 --fixed-dt 0.033 --input input.txt --log-states \
    --lua 130:closing.lua --screenshot 200:refused.png > out.txt 2> err.txt ||
    { cat err.txt >&2; fail "the run ended with an error"; }

states="$(grep '^state ' out.txt || true)"
expected="state enter IngameState
state pause IngameState
state enter PauseState
state pause PauseState
state enter SaveState
state exit SaveState
state resume PauseState
state exit PauseState
state resume IngameState
state pause IngameState
state enter PauseState
state pause PauseState
state enter SaveState
state exit SaveState
state resume PauseState
state pause PauseState
state enter LoadState
state exit LoadState
state resume PauseState
state exit PauseState
state resume IngameState
state exit IngameState
state enter IngameState"
# (The run ends in the loaded level, which then exits too.)
[ "$(echo "$states" | head -n 23)" = "$expected" ] || fail "unexpected state changes (a comic after the load means the old level's timer fired):
$states"
saves=data_DEMO/profiles/profile0/saves_profile.xml
[ "$(grep -c '<save ' "$saves")" = 1 ] || fail "the save in the closing seconds was not refused: $(cat "$saves")"
! grep -q 'state enter ComicState' out.txt || fail "the final comic opened in the loaded level"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }
echo "ok"
