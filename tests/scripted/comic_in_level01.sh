#!/bin/bash
# Comics opened by level scripts: the training hall's trigger (moved here to the start) shows its
# comic over the level, which stands still under it; Escape closes it and the level goes on with
# its own music. A final comic scheduled by a script opens after its delay, and closing it ends
# the mission as accomplished.
source "$(dirname "$0")/lib.sh"
small_window
sed -i 's|<property name="position" value="560 0 0" />|<property name="position" value="-950 0 0" />|' \
    data_DEMO/levels/level01/triggers.xml
grep -q 'value="-950 0 0"' data_DEMO/levels/level01/triggers.xml || fail "the hall trigger was not moved"

printf '40 key down 1\n41 key up 1\n' > input.txt
./zelvane --profile test --level level01 --frames 70 --fixed-dt 0.033 --input input.txt --log-states \
    --screenshot 30:comic.png > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
expected="state enter IngameState
state pause IngameState
state enter ComicState
state exit ComicState
state resume IngameState
state exit IngameState"
[ "$(grep '^state ' out.txt)" = "$expected" ] || fail "the comic did not open over the level and close again:
$(grep '^state ' out.txt)"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }
picture_shows comic.png

# The same trigger with a final comic one second later.
printf 'setFlag("hall_comic_shown", true)\nshowFinalComic("Comic03", 1)\n' \
    > data_DEMO/levels/level01/scripts/hall_entry.lua
printf '80 key down 1\n81 key up 1\n' > input.txt
./zelvane --profile test --level level01 --frames 110 --fixed-dt 0.033 --input input.txt --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the final comic run ended with an error"; }
states="$(grep '^state ' out.txt)"
echo "$states" | head -6 | tr '\n' ' ' | grep -q "state enter IngameState state pause IngameState state enter ComicState state exit ComicState state resume IngameState state pause IngameState" ||
    fail "the final comic did not open and lead on: $states"
echo "$states" | grep -q "state enter MissionAccomplishedState" || fail "the mission was not accomplished: $states"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }
echo "ok"
