# Helpers for scripted runs. Source it; $1 of the test is the built game folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
GAME_DIR="$1"
# Work in a throw-away copy so runs never touch the real build's config or profiles
# (KEEP_WORK=1 keeps it, to look at what a failed run left).
WORK="$(mktemp -d /tmp/zelvane_run.XXXXXX)"
trap '[ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" || rm -rf "$WORK"' EXIT
cp "$GAME_DIR/zelvane" "$GAME_DIR/plugins.cfg" "$GAME_DIR/resources_DEMO.xml" "$WORK/"
cp -r "$GAME_DIR/data_DEMO" "$WORK/data_DEMO"
cd "$WORK"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

fail() { echo "FAIL: $*" >&2; exit 1; }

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
