# A door of level01 in the real game at 0.1 s frames: Activate (E) at the hangar console hands
# out the hangar's key card, whose script opens the control room's door; two seconds later a
# quick save (F5) holds the door open at the end of its way, the CE chest and bomb of the
# training hall still empty, and a quick load (F9) brings the open door back.
source "$(dirname "$0")/lib.sh"
small_window

run() { # input file, frames
    ./zelvane --profile test --level level01 --frames "$2" --fixed-dt 0.1 --input "$1" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
    tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g' > save.txt
}
object() { grep "<object name=\"$1\"" save.txt || true; }
saved() { object "$1" | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p" | head -n 1; }

cat > open.txt <<'END'
4 key down 18
5 key up 18
26 key down 63
26 key up 63
END
run open.txt 28
grep -q '<script_flag name="CARD_B" value="true"' save.txt || fail "the console did not hand out the key card"
[ -n "$(object door_control)" ] || fail "the door was not saved"
[ "$(saved door_control state)" = 2 ] || fail "the door did not open: $(object door_control)"
[ "$(saved door_control movedDistance)" = 300 ] || fail "the door stopped short: $(object door_control)"
for receiver in chest_hall bomb_hall; do
    [ "$(saved "$receiver" currentCE)" = 0 ] || fail "$receiver is not saved empty: $(object "$receiver")"
done

# The quick load: the door comes back open.
cat > reload.txt <<'END'
3 key down 67
3 key up 67
8 key down 63
8 key up 63
END
run reload.txt 10
[ "$(saved door_control state)" = 2 ] || fail "the quick load closed the door: $(object door_control)"
echo "ok"
