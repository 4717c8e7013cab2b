#!/bin/bash
# Walking straight ahead from the start of level01 takes the player through the hangar's
# doorway into the corridor: the practice target the doorway's trigger raises stands aside.
source "$(dirname "$0")/lib.sh"
small_window

# Seven seconds of MoveForward (W), then a quick save (F5) to read where the player got to.
cat > walk.txt <<'END'
5 key down 17
145 key up 17
150 key down 63
150 key up 63
END
./zelvane --profile test --level level01 --frames 160 --fixed-dt 0.05 --input walk.txt \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
read_quick_save
[ -n "$(saved_object corridor_target)" ] || fail "the doorway's trigger raised no target"
position="$(saved player position)"
target="$(saved corridor_target position)"
# The doorway is at x -390; the first half wall of the corridor starts at x -120 on the player's
# left, so a player walking straight gets at least to x -170.
echo "$position" | awk '{ exit !($1 > -170) }' ||
    fail "the player stuck at $position on the way through the doorway (the target stands at $target)"
echo "ok: the player walked to $position past the target at $target"
