# The player in level01: it walks where it faces, turns with the mouse and stands still
# otherwise; what it did is read back from a quick save (F5).
source "$(dirname "$0")/lib.sh"

run() { # input file, frames
    ./zelvane --profile test --level level01 --frames "$2" --fixed-dt 0.02 --input "$1" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
}
# The player's saved property $1 from the profile's quick save.
saved_player() {
    local saves=data_DEMO/profiles/profile0/saves_profile.xml file
    file="$(grep 'type_save="quicksave"' "$saves" | sed -n 's/.*save_file="\([^"]*\)".*/\1/p')"
    [ -n "$file" ] || fail "no quick save"
    # The player is the first object of the save.
    tr '\n' ' ' < "data_DEMO/profiles/profile0/$file" | sed 's/<object /\n<object /g' \
        | grep -m1 '<object name="player"\|<object type="Player" name="player"' \
        | sed -n "s/.*<property name=\"$1\" value=\"\([^\"]*\)\".*/\1/p"
}
# awk checks on numbers: check "<awk condition on \$1 \$2 ...>" "<values>" "<message>"
check() { echo "$2" | awk "{ exit !($1) }" || fail "$3 ($2)"; }

# Standing still: the player stays at its start (-900 0 0), facing +X, with full health.
cat > stand.txt <<'END'
60 key down 63
60 key up 63
END
run stand.txt 70
check '$1 > -905 && $1 < -895 && $2 > -1 && $2 < 5 && $3 > -5 && $3 < 5' "$(saved_player position)" \
    "the standing player moved"
check '$1 > 0.999' "$(saved_player rotation)" "the standing player turned"
[ "$(saved_player health)" = 150 ] || fail "health at the start is $(saved_player health)"

# Two seconds of MoveForward (W) carry it along +X into the corridor, and no further aside.
cat > walk.txt <<'END'
10 key down 17
110 key up 17
130 key down 63
130 key up 63
END
run walk.txt 140
check '$1 > -600 && $3 > -20 && $3 < 20' "$(saved_player position)" "the player did not walk forward"

# Moving the mouse to the right turns it to the right (about its up axis), and walking
# then goes that way (+Z).
cat > turn.txt <<'END'
10 mouse move 400 0
11 mouse move 385 0
20 key down 17
70 key up 17
90 key down 63
90 key up 63
END
run turn.txt 100
# 785 mouse units at 500 per radian: a quarter turn, w = y = -0.707 or w = -y = 0.707.
rotation="$(saved_player rotation)"
check '($1 * $1 > 0.45 && $1 * $1 < 0.55) && $1 * $3 < 0 && $2 * $2 < 0.001 && $4 * $4 < 0.001' \
    "$rotation" "a quarter turn to the right was not saved"
check '$3 > 150 && $1 > -930 && $1 < -870' "$(saved_player position)" "the turned player did not walk to its right"
echo "ok"
