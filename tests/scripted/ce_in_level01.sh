# Cyber energy in level01, in the real game at 0.1 s frames. level01 lets the player draw CE
# and knows the EMP power from its start. A power pylon stands ahead of the start, far enough
# for the aim (no lower than the screen's upper third) to fall on its ruin; a grenade
# makes it a ruin holding 20 CE. Holding the right mouse button on the ruin draws the CE (the
# player's CE rises to 20); key 1 sends out the EMP wave, which costs 20 CE and then charges
# again. What happened is read back from quick saves (F5).
source "$(dirname "$0")/lib.sh"
small_window

objects=data_DEMO/levels/level01/objects.xml
sed -i 's|</objects>|<object type="Pylon" name="test_pylon"><property_set><property name="position" value="-350 0 0" /><property name="rotation" value="1 0 0 0" /></property_set></object></objects>|' "$objects"
grep -q 'name="test_pylon"' "$objects" || fail "the pylon was not placed"
# The grenade launcher, as if picked up: in hand from then on.
printf 'addPlayerWeapon("grenade_launcher")\n' > arm.lua

run() { # input file, frames
    ./zelvane --profile test --level level01 --frames "$2" --fixed-dt 0.1 --input "$1" --lua 2:arm.lua \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
    tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g; s/<emp>/\n<emp>/g; s/<\/emp>/<\/emp>\n/g' > save.txt
}
# A property $2 of the saved object $1.
saved() { grep "<object name=\"$1\"" save.txt | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p" | head -n 1; }
# A property $1 of the saved EMP power.
emp() { grep '^<emp>' save.txt | sed -n "s/.*<property name=\"$1\" value=\"\([^\"]*\)\".*/\1/p" | head -n 1; }

# One grenade brings the pylon down; then the right button is held on the ruin for a second
# (20 CE take half a second).
draw='8 mouse down 0
9 mouse up 0
40 mouse down 1
48 mouse up 1'
printf '%s\n50 key down 63\n50 key up 63\n' "$draw" > draw.txt
run draw.txt 52
[ "$(saved test_pylon broken)" = true ] || fail "the pylon did not break: $(grep test_pylon save.txt)"
[ "$(saved player ceEnabled)" = true ] || fail "level01 did not let the player draw CE"
[ "$(saved player cyber_energy)" = 20 ] || fail "the player did not draw the ruin's CE: $(saved player cyber_energy)"
[ "$(saved test_pylon remainingCE)" = 0 ] || fail "the ruin kept CE: $(saved test_pylon remainingCE)"
[ "$(emp isKnown)" = true ] || fail "level01 did not teach the EMP power: $(grep '^<emp>' save.txt)"

# The same, then key 1 (the EMP action): the CE is spent and the power charges again.
printf '%s\n52 key down 2\n52 key up 2\n92 key down 63\n92 key up 63\n' "$draw" > emp.txt
run emp.txt 94
[ "$(saved player cyber_energy)" = 0 ] || fail "the EMP did not cost its CE: $(saved player cyber_energy)"
[ "$(emp enabled)" = false ] || fail "the EMP power did not discharge"
charge="$(emp currentCharge)"
awk -v c="$charge" 'BEGIN { exit !(c > 1 && c < 3.5) }' || fail "the EMP power is not charging again: $charge"
echo "ok: 20 CE drawn and spent on the EMP wave, charge $charge s once its wave had passed"
