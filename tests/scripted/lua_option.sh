#!/bin/bash
# --lua FRAME:FILE runs a Lua file in the running level's script host at that frame, as a
# level script runs: a file that completes the mission brings the mission-accomplished
# screen at its frame. A missing file, a file due while no level runs and a failing file are
# each one ERROR line naming the file.
source "$(dirname "$0")/lib.sh"
small_window

printf 'setMissionComplete()\n' > complete.lua
./zelvane --profile test --level level01 --frames 12 --fixed-dt 0.1 --lua 8:complete.lua --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run with a completing script ended with an error"; }
! grep -q ERROR err.txt || fail "$(cat err.txt)"
grep -q 'state enter MissionAccomplishedState' out.txt || fail "the script did not complete the mission: $(cat out.txt)"

# Switching a generator the level does not have is ignored, with a line naming it.
printf 'setActiveEnemyGenerator("no_such_generator", false)\nsetMissionComplete()\n' > unknown.lua
./zelvane --profile test --level level01 --frames 12 --fixed-dt 0.1 --lua 8:unknown.lua --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "switching an unknown generator ended the game"; }
grep -q 'state enter MissionAccomplishedState' out.txt || fail "the script did not run on past the unknown generator: $(cat out.txt)"
grep -q 'no_such_generator' err.txt || fail "the unknown generator was not named: $(cat err.txt)"

printf 'setVar("noSuchVariable", 1)\n' > failing.lua
# case, expected text of the error line, arguments
while IFS='|' read -r what expected args; do
    set +e
    ./zelvane $args > out.txt 2> err.txt
    status=$?
    set -e
    [ "$status" != 0 ] || fail "$what: the run ended normally"
    [ "$(grep -c '^ERROR: ' err.txt)" = 1 ] || fail "$what: not one ERROR line: $(cat err.txt)"
    grep '^ERROR: ' err.txt | grep -qF "$expected" || fail "$what: the error does not say '$expected': $(cat err.txt)"
done <<'END'
a missing file|"absent.lua" cannot be read|--frames 3 --lua 2:absent.lua
no level at its frame|"complete.lua" is due at frame 2, but no level is running|--frames 3 --lua 2:complete.lua
a failing script|failing.lua:1: Variable named "noSuchVariable" doesn't exist|--profile test --level level01 --frames 6 --fixed-dt 0.1 --lua 4:failing.lua
END
echo "ok"
