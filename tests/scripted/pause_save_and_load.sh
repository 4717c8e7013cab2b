#!/bin/bash
# Save and load from the pause screen, then Continue: in level01, Escape opens the pause screen,
# Save writes the level into the new-save line and goes back to it, Load restores that save (the
# old level leaves the stack entirely, the restored one enters), Main menu leaves the level and
# Continue starts the newest save again. The save holds the campaign's progress.
source "$(dirname "$0")/lib.sh"
small_window

# At 320 x 240: the pause screen's Save is at (160, 197), Load at (235, 197), Main menu at
# (235, 214); the save and load list's first line at (100, 81) and its Save/Load button at
# (108, 208); the main menu's first button at (290, 76).
{
    printf '20 key down 1\n21 key up 1\n'
    click 50 160 197
    click 60 100 81
    click 70 108 208
    click 100 235 197
    click 130 100 81
    click 140 108 208
    printf '200 key down 1\n201 key up 1\n'
    click 230 235 214
    click 270 290 76
} > input.txt
./zelvane --profile test --level level01 --frames 320 --fixed-dt 0.033 --input input.txt --log-states \
    --screenshot 62:save.png --screenshot 132:load.png > out.txt 2> err.txt ||
    { cat err.txt >&2; fail "the run ended with an error"; }

states="$(grep '^state ' out.txt || true)"
# Leaving a level pops the screens above it one by one, so each is resumed on the way out.
expected="state enter IngameState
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
state enter IngameState
state pause IngameState
state enter PauseState
state exit PauseState
state resume IngameState
state exit IngameState
state enter MainMenuState
state exit MainMenuState
state enter IngameState"
[ "$(echo "$states" | head -23)" = "$expected" ] || fail "unexpected state changes:
$states"
saves=data_DEMO/profiles/profile0/saves_profile.xml
[ "$(grep -c '<save ' "$saves")" = 1 ] || fail "one save was expected in $saves"
grep -q '<current_sector name="sector01"' data_DEMO/profiles/profile0/save0.xml ||
    fail "the save holds no campaign progress"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }
echo "ok"
