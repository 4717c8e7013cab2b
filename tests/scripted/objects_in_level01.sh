# World objects in level01, in the real game at 0.1 s frames. The player walks into the
# shotgun lying ahead of the start; he turns to the hangar's north wall and walks into the
# shells lying there (the shotgun gets them, and without it they stay); he shoots
# open a crate placed down the corridor. Then, with the grenade launcher in hand and a power
# pylon, a fuel barrel and a mine placed ahead of the start, he lobs a grenade at the pylon
# (the pylon falls to a ruin holding CE, the barrel goes up with it) and walks onto the mine.
# What happened is read back from quick saves (F5); a screenshot shows the blast.
source "$(dirname "$0")/lib.sh"
small_window

run() { # input file, frames, more options
    local input="$1" frames="$2"
    shift 2
    ./zelvane --profile test --level level01 --frames "$frames" --fixed-dt 0.1 --input "$input" "$@" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
    tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g' > save.txt
}
object() { grep "<object name=\"$1\"" save.txt || true; }
# A property $2 of the saved object $1.
saved() { object "$1" | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p" | head -n 1; }
saved_bullets() {
    object player | sed 's/<weapon /\n<weapon /g' | grep "<weapon name=\"$1\"" \
        | sed -n 's/.*<property name="bulletCount" value="\([0-9-]*\)".*/\1/p'
}
statistic() { sed -n "s/.*<property name=\"$1\" value=\"\([0-9]*\)\".*/\1/p" save.txt | head -n 1; }

# The player starts with the pistol alone; a second and a half of walking ahead takes the
# shotgun lying on the way, with its 12 shells, as found in this level.
cat > find.txt <<'END'
6 key down 17
21 key up 17
24 key down 63
24 key up 63
END
run find.txt 26
[ -n "$(object player)" ] || fail "no player was saved"
[ -z "$(object shotgun_hangar)" ] || fail "the shotgun was not picked up"
object player | grep -q '<weapon name="shotgun" pickUpInLevel="level01"' ||
    fail "the shotgun found was not saved as found in level01: $(object player)"
[ "$(saved_bullets shotgun)" = 12 ] || fail "the shotgun found did not come with 12 shells: $(saved_bullets shotgun)"

# A quarter turn to the left (785 mouse units) and a second of walking into the shells: they
# stay while the player lacks the shotgun, and go to it once he has it (given by a script
# here, as if picked up). The player is not hurt, so the health pack beside them stays.
cat > pickup.txt <<'END'
3 mouse move -393 0
4 mouse move -392 0
6 key down 17
16 key up 17
20 key down 63
20 key up 63
END
run pickup.txt 22
[ -n "$(object ammo_hangar)" ] || fail "the shells were picked up without the shotgun"
printf 'addPlayerWeapon("shotgun")\n' > shotgun.lua
run pickup.txt 22 --lua 2:shotgun.lua
[ -z "$(object ammo_hangar)" ] || fail "the shells were not picked up"
[ "$(saved_bullets shotgun)" = 24 ] || fail "the shells did not reach the gun: $(saved_bullets shotgun)"
[ -n "$(object health_hangar)" ] || fail "the health pack went although the player was not hurt"

# A crate in the corridor, far enough for the aim (which goes no lower than the screen's upper
# third) to fall on it: three seconds of pistol fire break it.
objects=data_DEMO/levels/level01/objects.xml
cp "$objects" objects.xml
sed -i 's|</objects>|<object type="Crate" name="test_crate"><property_set><property name="position" value="0 0 60" /><property name="rotation" value="1 0 0 0" /></property_set></object></objects>|' "$objects"
cat > crate.txt <<'END'
3 mouse move 33 0
10 mouse down 0
40 mouse up 0
42 key down 63
42 key up 63
END
run crate.txt 45
[ -z "$(object test_crate)" ] || fail "the crate did not break: $(object test_crate)"
[ "$(statistic destroyed)" = 1 ] || fail "the broken crate was not counted: $(statistic destroyed)"
[ "$(statistic numDestructibles)" -ge 1 ] || fail "no destructibles counted"

# The launcher, and a pylon, a barrel and a mine ahead of the start (+X).
cp objects.xml "$objects"
sed -i 's|</objects>|<object type="Pylon" name="test_pylon"><property_set><property name="position" value="-520 0 0" /><property name="rotation" value="1 0 0 0" /></property_set></object><object type="Barrel" name="test_barrel"><property_set><property name="position" value="-540 0 130" /><property name="rotation" value="1 0 0 0" /></property_set></object><object type="LandMine" name="test_mine"><property_set><property name="position" value="-800 0 0" /><property name="rotation" value="1 0 0 0" /></property_set></object></objects>|' "$objects"
grep -q 'name="test_mine"' "$objects" || fail "the objects were not placed"
# The launcher given by a script (in hand from then on); one grenade; after its blast, two
# seconds of walking onto the mine.
printf 'addPlayerWeapon("grenade_launcher")\n' > launcher.lua
cat > blast.txt <<'END'
8 mouse down 0
9 mouse up 0
40 key down 17
60 key up 17
70 key down 63
70 key up 63
END
run blast.txt 72 --screenshot 36:blast.png --lua 2:launcher.lua
[ "$(saved_bullets grenade_launcher)" = 5 ] || fail "no grenade was thrown: $(saved_bullets grenade_launcher)"
[ "$(saved test_pylon broken)" = true ] || fail "the pylon did not break: $(object test_pylon)"
[ "$(saved test_pylon remainingCE)" = 20 ] || fail "the ruin holds no CE: $(object test_pylon)"
[ -z "$(object test_barrel)" ] || fail "the barrel did not go up"
[ -z "$(object test_mine)" ] || fail "the mine did not go off under the player"
health="$(saved player health)"
[ "$health" -lt 150 ] || fail "the mine did not hurt the player"
[ -s blast.png ] || fail "no screenshot"
echo "ok: health $health after the mine"
