# The pause screen over a running level: Escape opens it, a second Escape goes back into the
# level, which is paused and resumed (never left and entered again). Paused once more, its
# "main menu" button leaves the level (it exits) and the main menu follows.
source "$(dirname "$0")/lib.sh"
small_window

# At 320 x 240 the pause screen's "main menu" button is at (235, 214).
cat > input.txt <<'END'
20 key down 1
20 key up 1
60 key down 1
60 key up 1
80 key down 1
80 key up 1
120 mouse move -3000 -3000
121 mouse move 235 214
123 mouse down 0
124 mouse up 0
END
./zelvane --profile test --level level01 --frames 150 --fixed-dt 0.02 --input input.txt --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }

states="$(grep '^state ' out.txt || true)"
expected="state enter IngameState
state pause IngameState
state enter PauseState
state exit PauseState
state resume IngameState
state pause IngameState
state enter PauseState
state exit PauseState
state resume IngameState
state exit IngameState
state enter MainMenuState
state exit MainMenuState"
[ "$states" = "$expected" ] || fail "unexpected state changes:
$states"
[ -f data_DEMO/profiles/profiles.xml ] && grep -q 'name="test"' data_DEMO/profiles/profiles.xml \
    || fail "the profile \"test\" was not created"
echo "ok"
