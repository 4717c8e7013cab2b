# A CE bomb in level01 in the real game at 0.1 s frames: with 50 CE (a quick save given them)
# the player aims down the corridor at a bomb standing there and holds the CE button (right
# mouse) until it is full: it blows up and leaves the level, costing him exactly what it held.
# What happened is read back from a quick save (F5), its lights from the frame statistics.
source "$(dirname "$0")/lib.sh"
small_window

run() { # input file, frames
    ./zelvane --profile test --level level01 --frames "$2" --fixed-dt 0.1 --input "$1" --stats stats.csv \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
    tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g' > save.txt
}
object() { grep "<object name=\"$1\"" save.txt || true; }
saved() { object "$1" | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p" | head -n 1; }
statistic() { sed -n "s/.*<property name=\"$1\" value=\"\([0-9]*\)\".*/\1/p" save.txt | head -n 1; }

# The bomb where the corridor's aim falls (as for a crate in objects_in_level01.sh).
objects=data_DEMO/levels/level01/objects.xml
sed -i 's|</objects>|<object type="CEBomb" name="test_bomb"><property_set><property name="position" value="0 0 60" /><property name="rotation" value="1 0 0 0" /></property_set></object></objects>|' "$objects"
grep -q 'name="test_bomb"' "$objects" || fail "the bomb was not placed"

# A quick save at the start, given 50 CE.
cat > start.txt <<'END'
3 key down 63
3 key up 63
END
run start.txt 5
[ "$(saved test_bomb currentCE)" = 0 ] || fail "the bomb was not saved empty: $(object test_bomb)"
file="$(quick_save_file)"
grep -q '<property name="cyber_energy" value="0"' "$file" || fail "the player's CE is not in the save"
sed -i 's|<property name="cyber_energy" value="0"|<property name="cyber_energy" value="50"|' "$file"

# Load it, turn to the bomb and hold the CE button for a second and a half.
cat > pour.txt <<'END'
3 key down 67
3 key up 67
6 mouse move 33 0
10 mouse down 1
25 mouse up 1
30 key down 63
30 key up 63
END
run pour.txt 32
[ -z "$(object test_bomb)" ] || fail "the bomb was not filled: $(object test_bomb)"
[ "$(saved player cyber_energy)" = 20 ] || fail "filling the bomb did not cost 30 CE: $(saved player cyber_energy)"
[ "$(statistic destroyed)" -ge 1 ] || fail "the bomb's blast was not counted"
# The blast lights the scene with two lights of its own, its flash and its directional wash: the
# renderer's light count (the stats' "lights" column) rises by two while they shine.
lights=$(awk -F, 'NR == 2 { first = $12 } NR > 1 && $12 > most { most = $12 } END { print most - first }' stats.csv)
[ "$lights" -ge 2 ] || fail "the blast added $lights lights to the scene, not its flash and its wash"
echo "ok"
