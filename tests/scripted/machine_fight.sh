# A turret fights the player in level01 and leaves a wreck he draws CE from, in the real game
# at 0.1 s frames. A turret that fires only once aimed stands in the corridor ahead of the
# start with its back to him; the pistol (held from frame 5) wrecks it before it has turned
# and fired; holding the right mouse button on the wreck draws its 15 CE. A quick save (F5)
# holds the wreck, the kill and the CE; the screenshots show the turret standing and its
# wreck.
source "$(dirname "$0")/lib.sh"
small_window

objects=data_DEMO/levels/level01/objects.xml
sed -i 's|</objects>|<object type="TurretAimOnly" name="test_turret"><property_set><property name="position" value="-350 0 0" /><property name="rotation" value="1 0 0 0" /></property_set></object></objects>|' "$objects"
grep -q 'name="test_turret"' "$objects" || fail "the turret was not placed"

cat > input.txt <<'END'
5 mouse down 0
20 mouse up 0
24 mouse down 1
36 mouse up 1
38 key down 63
38 key up 63
END
./zelvane --profile test --level level01 --frames 40 --fixed-dt 0.1 --input input.txt \
    --screenshot 4:turret.png --screenshot 34:wreck.png > out.txt 2> err.txt \
    || { cat err.txt >&2; fail "the run ended with an error"; }
[ -s turret.png ] && [ -s wreck.png ] || fail "no screenshots"

save="$(tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g')"
saved() { echo "$save" | grep "<object name=\"$1\"" | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p" | head -n 1; }
[ "$(saved test_turret destroyed)" = true ] || fail "the pistol did not wreck the turret: $(echo "$save" | grep test_turret)"
[ "$(saved test_turret remainingCE)" = 0 ] || fail "the wreck kept CE: $(saved test_turret remainingCE)"
[ "$(saved player cyber_energy)" = 15 ] || fail "the player did not draw the wreck's CE: $(saved player cyber_energy)"
echo "$save" | grep -q '<property name="killedEnemies" value="1"' || fail "the kill was not counted"
echo "ok: the turret wrecked and its 15 CE drawn"
