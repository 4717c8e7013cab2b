# The pause screen over a running level: Escape opens it, a second Escape goes back into the
# level, which is paused and resumed (never left and entered again).
source "$(dirname "$0")/lib.sh"
small_window

cat > input.txt <<'END'
20 key down 1
20 key up 1
60 key down 1
60 key up 1
END
./zelvane --profile test --level level01 --frames 100 --fixed-dt 0.02 --input input.txt --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }

states="$(grep '^state ' out.txt || true)"
expected="state enter IngameState
state pause IngameState
state enter PauseState
state exit PauseState
state resume IngameState
state exit IngameState"
[ "$states" = "$expected" ] || fail "unexpected state changes:
$states"
[ -f data_DEMO/profiles/profiles.xml ] && grep -q 'name="test"' data_DEMO/profiles/profiles.xml \
    || fail "the profile \"test\" was not created"
echo "ok"
