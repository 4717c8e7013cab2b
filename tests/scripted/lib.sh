# Helpers for scripted runs. Source it; $1 of the test is the built game folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
GAME_DIR="$1"
# Work in a throw-away copy so runs never touch the real build's config or profiles
# (KEEP_WORK=1 keeps it, to look at what a failed run left).
WORK="$(mktemp -d /tmp/zelvane_run.XXXXXX)"
trap '[ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" || rm -rf "$WORK"' EXIT
cp "$GAME_DIR/plugins.cfg" "$GAME_DIR/resources_DEMO.xml" "$WORK/"
cp "$GAME_DIR/zelvane" "$WORK/zelvane.bin"
cp -r "$GAME_DIR/data_DEMO" "$WORK/data_DEMO"
cd "$WORK"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# Errors are read from stderr here; a dialog would wait for a click nobody makes.
export ZELVANE_NO_ERROR_DIALOG=1

fail() { echo "FAIL: $*" >&2; exit 1; }

# The time this run may take, all its games together (ctest gives it a little more, see
# CMakeLists.txt, so that a run that is too slow says so itself rather than being killed
# without a word). Runs are timed by frames (--fixed-dt), never by the clock: a busy machine
# makes them slower, not different.
TEST_SECONDS="${ZELVANE_TEST_SECONDS:-900}"
TEST_DEADLINE=$(($(date +%s) + TEST_SECONDS))
seconds_left() { echo $((TEST_DEADLINE - $(date +%s))); }

# ./zelvane runs the game under the run's deadline, or sooner with RUN_SECONDS=N for a game
# that should end by itself. When time runs out it stops the game and says so on stderr
# (which the scripts show when a run fails), with the last lines the game wrote to its output
# (its frames' states with --log-states).
cat > zelvane <<'END'
#!/bin/bash
left=$(($TEST_DEADLINE - $(date +%s)))
limit="the test's $TEST_SECONDS s"
if [ -n "${RUN_SECONDS:-}" ] && [ "$RUN_SECONDS" -lt "$left" ]; then
    left=$RUN_SECONDS
    limit="its $RUN_SECONDS s"
fi
[ "$left" -gt 0 ] || { echo "TIMEOUT: no time left for ./zelvane $* ($limit are used up)" >&2; exit 124; }
out="$(readlink /proc/$$/fd/1 || true)"
timeout --kill-after=10 "$left" "$(dirname "$0")/zelvane.bin" "$@" &
child=$!
trap 'kill -TERM $child 2>/dev/null' TERM INT
wait $child
status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "TIMEOUT: ./zelvane $* was still running after $limit" >&2
    [ -f "$out" ] && { echo "its last output lines:" >&2; tail -n 5 "$out" >&2; }
fi
exit $status
END
chmod +x zelvane
export TEST_DEADLINE TEST_SECONDS

# Waits until a command succeeds, polling every tenth of a second, for at most the seconds
# given (and never past the run's deadline); on timeout fails saying what never came.
wait_until() { # seconds what command...
    local started limit what="$2"
    started=$(date +%s)
    limit=$((started + $1))
    [ "$limit" -le "$TEST_DEADLINE" ] || limit=$TEST_DEADLINE
    shift 2
    until "$@"; do
        [ "$(date +%s)" -lt "$limit" ] || fail "timeout: $what did not come in $(($(date +%s) - started)) s"
        sleep 0.1
    done
}

# The path of the profile "test"'s one quick save (the first profile of a fresh copy).
quick_save_file() {
    local saves=data_DEMO/profiles/profile0/saves_profile.xml
    [ -f "$saves" ] || fail "no saves list"
    [ "$(grep -c 'type_save="quicksave"' "$saves")" = 1 ] || fail "not exactly one quick save in $(cat "$saves")"
    local file
    file="$(grep 'type_save="quicksave"' "$saves" | sed -n 's/.*save_file="\([^"]*\)".*/\1/p')"
    [ -n "$file" ] || fail "the quick save entry names no file"
    echo "data_DEMO/profiles/profile0/$file"
}

# A small window (and shadow texture) for runs that look at no picture and click nothing:
# the software renderer's cost grows with the pixels, and these runs only check what the
# game does and writes.
small_window() {
    write_small_window_config data_DEMO/default/config.xml config.xml
    grep -q '<video_mode>320 x 240</video_mode>' config.xml || fail "the default config.xml has no video mode to shrink"
}

# Places an object of a blueprint into level01 before the run: name, blueprint, position and
# rotation as level files write them.
place_in_level01() { # name blueprint position rotation
    local objects=data_DEMO/levels/level01/objects.xml
    sed -i "s|</objects>|<object type=\"$2\" name=\"$1\"><property_set><property name=\"position\" value=\"$3\" /><property name=\"rotation\" value=\"$4\" /></property_set></object></objects>|" "$objects"
    grep -q "name=\"$1\"" "$objects" || fail "$1 was not placed"
}

# Fails unless the screenshot shows a picture: a black or single-coloured one means nothing
# was drawn.
picture_shows() { # file
    [ -s "$1" ] || fail "no screenshot $1"
    local mean spread
    mean=$(convert "$1" -colorspace Gray -format "%[fx:mean]" info:)
    spread=$(convert "$1" -colorspace Gray -format "%[fx:standard_deviation]" info:)
    awk -v m="$mean" -v s="$spread" 'BEGIN { exit !(m > 0.05 && s > 0.05) }' ||
        fail "$1 looks empty (mean $mean, spread $spread)"
}

# Reads the quick save for the two readers below: its "object" elements one a line, the level's
# own elements (statistics, variables) on the first.
read_quick_save() {
    QUICK_SAVE="$(tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g')"
}
saved_object() { # name
    # awk reads to the end: a reader that stops at the first match would cut the pipe under pipefail.
    echo "$QUICK_SAVE" | awk -v n="<object name=\"$1\"" 'index($0, n) == 1 && !found { print; found = 1 }'
}
saved() { # object property
    saved_object "$1" | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p"
}
saved_statistic() { # name
    echo "$QUICK_SAVE" | head -n 1 | sed -n "s/.*<statistics>.*<property name=\"$1\" value=\"\([^\"]*\)\".*<\/statistics>.*/\1/p"
}

# Records everything OpenAL plays into the wave file through OpenAL Soft's wave writer, in
# real time: the recording is as long as the run's wall time from the sound's start.
record_sound() { # file
    unset ALSOFT_DRIVERS
    printf '[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n[wave]\nfile=%s\n' \
        "$1" > "$WORK/alsoft.conf"
    export ALSOFT_CONF="$WORK/alsoft.conf"
}

# Input lines of one left click at (x, y) from frame on: the pointer goes to the top left corner,
# then to the point, then the button goes down and up.
click() { # frame x y
    echo "$1 mouse move -3000 -3000"
    echo "$(($1 + 1)) mouse move $2 $3"
    echo "$(($1 + 3)) mouse down 0"
    echo "$(($1 + 4)) mouse up 0"
}

# The states of the way into the first mission from a fresh start: the intro, the profiles, the
# main menu's New, the mission map with the first sector's comic over it, and the level.
STATES_INTO_FIRST_MISSION="state enter IntroState
state exit IntroState
state enter ProfileState
state exit ProfileState
state enter MainMenuState
state exit MainMenuState
state enter MapState
state pause MapState
state enter ComicState
state exit ComicState
state resume MapState
state exit MapState
state enter IngameState"
# The states from a mission's accomplishment until its level is left: the accomplished screen,
# the statistics over it, and Resume there.
STATES_MISSION_ACCOMPLISHED="state enter MissionAccomplishedState
state pause MissionAccomplishedState
state enter PauseState
state exit PauseState
state resume MissionAccomplishedState
state exit MissionAccomplishedState
state resume IngameState
state exit IngameState"
