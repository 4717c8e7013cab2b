# The plant and the core load from the front end's developer shortcut, run their start
# scripts and let the player walk: a few steps forward from the start, then a quick save
# (F5) whose player has moved along +X, with no error on the way.
source "$(dirname "$0")/lib.sh"
small_window

cat > walk.txt <<'END'
3 key down 17
18 key up 17
22 key down 63
22 key up 63
END
# The player's saved position in the quick save.
saved_position() {
    tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g' \
        | awk 'index($0, "<object name=\"player\"") == 1 { print; exit }' \
        | sed 's/<available_weapons.*//' | sed -n 's/.*<property name="position" value="\([^"]*\)".*/\1/p'
}

# level, start x: one and a half seconds of MoveForward carry the player well past it.
for run in "level02 -2200" "level03 -3200"; do
    set -- $run
    ./zelvane --profile test --level "$1" --frames 25 --fixed-dt 0.1 --input walk.txt > out.txt 2> err.txt \
        || { cat err.txt >&2; fail "$1: the run ended with an error"; }
    ! grep -q "ERROR" out.txt err.txt || fail "$1: $(grep -h ERROR out.txt err.txt)"
    position="$(saved_position)"
    [ -n "$position" ] || fail "$1: the quick save holds no player position"
    echo "$position" | awk -v start="$2" '{ exit !($1 > start + 200 && $2 > -5 && $2 < 20 && $3 > -60 && $3 < 60) }' \
        || fail "$1: the player did not walk forward from x $2: $position"
    echo "$1: walked to $position"
done
