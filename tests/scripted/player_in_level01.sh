# The player in level01: it walks where it faces, turns with the mouse, stands still
# otherwise, fires its weapon and changes weapons with the wheel; what it did is read back
# from a quick save (F5).
source "$(dirname "$0")/lib.sh"
small_window

run() { # input file, frames, more options
    local input="$1" frames="$2"
    shift 2
    ./zelvane --profile test --level level01 --frames "$frames" --fixed-dt 0.02 --input "$input" "$@" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
}
# The saved player's "object" element on one line.
saved_player_object() {
    tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g' | awk 'index($0, "<object name=\"player\"") == 1 && !found { print; found = 1 }'
}
# The player's saved property $1.
saved_player() {
    saved_player_object | sed 's/<available_weapons.*//' \
        | sed -n "s/.*<property name=\"$1\" value=\"\([^\"]*\)\".*/\1/p"
}
# The saved selected weapon slot, and the saved ammunition of weapon $1.
saved_weapon_slot() { saved_player_object | sed -n 's/.*<available_weapons iWeapon="\([0-9-]*\)".*/\1/p'; }
saved_bullets() {
    saved_player_object | sed 's/<weapon /\n<weapon /g' | grep "<weapon name=\"$1\"" \
        | sed -n 's/.*<property name="bulletCount" value="\([0-9-]*\)".*/\1/p'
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

# MoveForward held when the pause screen opens (Escape) and released under it: back in the
# level the player stands, where it stopped when the pause began.
cat > pause.txt <<'END'
10 key down 17
30 key down 1
30 key up 1
40 key up 17
60 key down 1
60 key up 1
150 key down 63
150 key up 63
END
run pause.txt 160
check '$1 > -860 && $1 < -700' "$(saved_player position)" "the player kept walking after the pause"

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

# Weapons: the player starts with the pistol alone, in hand (the others lie in the levels).
# A script then hands over the shotgun and the plasma rifle, as picking them up would. Slots:
# 0 pistol, 1 shotgun, 2 plasma rifle. The save is changed to hold the shotgun (12 shells)
# and loaded (F9); one click fires one shot (a weapon that has not fired within its interval,
# 0.83 s for the shotgun, fires at once); the wheel then changes weapons.
[ "$(saved_weapon_slot)" = 0 ] || fail "the player does not start with the pistol: $(saved_weapon_slot)"
[ "$(saved_bullets pistol)" = 9999 ] || fail "the pistol's ammunition is $(saved_bullets pistol)"
[ -z "$(saved_player_object | grep -o '<weapon name="[a-z_]*"' | grep -v '"pistol"')" ] ||
    fail "the player starts with more than the pistol: $(saved_player_object | grep -o '<weapon name="[a-z_]*"')"
printf 'addPlayerWeapon("shotgun")\naddPlayerWeapon("plasma_rifle")\n' > arm.lua
printf '20 key down 63\n20 key up 63\n' > arm.txt
run arm.txt 25 --lua 5:arm.lua
[ "$(saved_bullets shotgun)" = 12 ] || fail "the shotgun did not come with 12 shells: $(saved_bullets shotgun)"
[ "$(saved_bullets plasma_rifle)" = 80 ] || fail "the plasma rifle did not come with its cells: $(saved_bullets plasma_rifle)"
sed -i 's|<available_weapons iWeapon="[0-9]*">|<available_weapons iWeapon="1">|' "$(quick_save_file)"
cat > fire.txt <<'END'
10 key down 67
10 key up 67
50 mouse down 0
52 mouse up 0
70 key down 63
70 key up 63
END
run fire.txt 80
[ "$(saved_weapon_slot)" = 1 ] || fail "the loaded player does not hold the shotgun: $(saved_weapon_slot)"
[ "$(saved_bullets shotgun)" = 11 ] || fail "one shot should leave 11 shells, not $(saved_bullets shotgun)"
[ "$(saved_bullets pistol)" = 9999 ] || fail "the pistol's ammunition changed: $(saved_bullets pistol)"

# From the shotgun, wheel up goes to the plasma rifle and then wraps to the pistol, wheel down
# goes back to the pistol and then wraps to the rifle; each run starts from the save with the
# shotgun in hand.
cp "$(quick_save_file)" armed.xml
wheel() { # the wheel moves, then the expected slot
    cp armed.xml "$(quick_save_file)"
    { echo "10 key down 67"; echo "10 key up 67"; local frame=30
      for z in $1; do echo "$frame mouse move 0 0 $z"; frame=$((frame + 5)); done
      echo "60 key down 63"; echo "60 key up 63"; } > wheel.txt
    run wheel.txt 70
    [ "$(saved_weapon_slot)" = "$2" ] || fail "after the wheel moves $1 the slot is $(saved_weapon_slot), not $2"
}
wheel "120" 2
wheel "120 120" 0
wheel "-120" 0
wheel "-120 -120" 2
[ "$(saved_bullets shotgun)" = 11 ] || fail "changing weapons changed the ammunition"
echo "ok"
