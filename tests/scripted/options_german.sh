#!/bin/bash
# The options screen from the pause screen: the language box switches to German at once (the
# screens below follow), a key row is rebound to a key another action has (the two swap), a
# second rebind is given up with Escape, and OK writes "config.xml" and the profile's bindings
# and goes back to the pause screen.
source "$(dirname "$0")/lib.sh"
small_window
# The option screen's widgets need room for their texts: this run clicks them at 640 x 480.
sed -i 's|<video_mode>320 x 240</video_mode>|<video_mode>640 x 480</video_mode>|' config.xml

# At 640 x 480: the pause screen's Options at (168, 393); on the options screen the language
# box's arrow at (246, 152) and, opened, its second line "Deutsch" at (100, 191); the key list's
# first two rows at (360, 177) and (360, 191); OK at (320, 443).
{
    printf '20 key down 1\n21 key up 1\n'
    click 50 168 393
    click 100 246 152
    click 110 100 191
    click 130 360 177
    printf '140 key down 31\n141 key up 31\n'
    click 150 360 191
    printf '160 key down 1\n161 key up 1\n'
    click 170 320 443
} > input.txt
./zelvane --profile test --level level01 --frames 215 --fixed-dt 0.033 --input input.txt --log-states \
    --screenshot 138:options.png --screenshot 210:pause.png > out.txt 2> err.txt ||
    { cat err.txt >&2; fail "the run ended with an error"; }

states="$(grep '^state ' out.txt | head -7 || true)"
expected="state enter IngameState
state pause IngameState
state enter PauseState
state pause PauseState
state enter OptionsState
state exit OptionsState
state resume PauseState"
[ "$states" = "$expected" ] || fail "unexpected state changes:
$(grep '^state ' out.txt)"
grep -q '<language>german</language>' config.xml || fail "config.xml does not say German: $(cat config.xml)"
bindings=data_DEMO/profiles/profile0/config_profile.xml
grep -q 'action="MoveForward" key_code="31"' "$bindings" || fail "Move forward was not bound to S: $(cat "$bindings")"
grep -q 'action="MoveBackward" key_code="17"' "$bindings" || fail "Move backward did not take W: $(cat "$bindings")"
grep -q "ERROR" err.txt && { cat err.txt >&2; fail "the run printed an error"; }
echo "ok"
