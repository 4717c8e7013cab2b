# The plant's yard in the real game at 0.1 s frames: what its floodlight, its objects' scripts
# and its teleporter's script do where a player meets them.
# - The floodlight (an effect of a lamp mesh with a turning beacon and a spotlight) lights
#   the yard: the wall it shines on is brighter than in a copy of the level without it.
# - On the loading platform the player walks onto the jumping mine: its script throws up a
#   second charge (a grenade) whose script, when it bursts, leaves grenades behind; the blasts
#   break the supply crate (its script leaves a health pack) and the pylon (its script stops
#   the radar beside it).
# - Stepping onto the switched-on pad in the teleporter room runs its script (a hint, once)
#   and carries the player to the yard's pad.
# What happened is read back from quick saves (F5).
source "$(dirname "$0")/lib.sh"
small_window

objects=data_DEMO/levels/level02/objects.xml
cp "$objects" objects.xml
run() { # input file, frames, more options
    local input="$1" frames="$2"
    shift 2
    ./zelvane --profile test --level level02 --frames "$frames" --fixed-dt 0.1 --input "$input" "$@" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
    ! grep -q ERROR err.txt || fail "$(cat err.txt)"
}
read_save() { tr '\n' ' ' < "$(quick_save_file)" | sed 's/<object /\n<object /g' > save.txt; }
object() { grep "<object name=\"$1\"" save.txt || true; }
saved() { object "$1" | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p" | head -n 1; }
auto_objects() { grep -c "<object name=\"__auto_name__[0-9]*\" type=\"$1\"" save.txt || true; }
# Mean brightness (0 to 1) of a region (width x height + x + y) of a picture.
brightness() { convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:; }

# The floodlight: the start's view once the lamp has come on, with it and without it. The
# yard's robot is taken out of both: its muzzle flashes would light the view too.
without() { # blueprint: objects.xml without the objects of that blueprint
    awk -v t="<object type=\"$1\"" 'index($0, t) { skip = 1 } !skip { print } skip && /<\/object>/ { skip = 0 }'
}
: > nothing.txt
without Robot1Gun < objects.xml > "$objects"
run nothing.txt 16 --screenshot 15:lit.png
picture_shows lit.png
without Robot1Gun < objects.xml | without Floodlight > "$objects"
! grep -q floodlight_yard "$objects" || fail "the floodlight was not taken out of the copy"
run nothing.txt 16 --screenshot 15:dark.png
cp objects.xml "$objects"
# The beam falls on the yard's east wall, on the right of the view (at 320x240); nothing else
# there moves or flashes.
wall=60x110+255+60
lit=$(brightness lit.png "$wall")
dark=$(brightness dark.png "$wall")
awk -v l="$lit" -v d="$dark" 'BEGIN { exit !(l > d + 0.02) }' ||
    fail "the floodlight does not light the yard's east wall ($wall): brightness $lit with it, $dark without (lit.png, dark.png)"
echo "floodlight: brightness $lit with it, $dark without"

# The jumping mine: the player, put on the loading platform west of it, walks east over it
# and on, out of reach of the second charge; a quick save five seconds later.
awk '/<object type="Player"/ { player = 1 }
    player && /name="position"/ { sub(/value="[^"]*"/, "value=\"-1980 150 -650\""); player = 0 } { print }' \
    objects.xml > "$objects"
cat > mine.txt <<'END'
3 key down 17
28 key up 17
60 key down 63
60 key up 63
END
run mine.txt 62
read_save
[ -n "$(object player)" ] || fail "no player was saved"
[ -z "$(object mine_platform)" ] || fail "the player did not set the mine off: $(object mine_platform)"
[ "$(auto_objects AmmoGrenades)" = 1 ] || fail "the mine's second charge left no grenades: $(auto_objects Grenade01) charges in the save"
[ "$(auto_objects Grenade01)" = 0 ] || fail "the mine's second charge has not burst"
[ -z "$(object crate_platform)" ] || fail "the supply crate did not break: $(object crate_platform)"
[ "$(auto_objects HealthPack)" = 1 ] || fail "the supply crate's script left no health pack"
[ "$(saved pylon_platform broken)" = true ] || fail "the pylon did not fall: $(object pylon_platform)"
[ "$(saved radar_yard animationLoop)" = false ] || fail "the pylon's script did not stop the radar: $(object radar_yard)"

# The teleporter: a quick save at the start is given both pads full and the player beside
# the room's pad; loaded (F9), he steps onto it.
printf '3 key down 63\n3 key up 63\n' > save.txt.in
run save.txt.in 5
file="$(quick_save_file)"
read_save
[ "$(saved teleporter_room currentCE)" = 0 ] || fail "the room's pad was not saved empty: $(object teleporter_room)"
awk '/<object name="teleporter_(room|yard)"/ { pad = 1 }
    pad && /name="currentCE"/ { sub(/value="[^"]*"/, "value=\"25\"") }
    pad && /name="triggerEnabled"/ { sub(/value="[^"]*"/, "value=\"true\"") }
    pad && /<\/object>/ { pad = 0 }
    /<object name="player"/ { player = 1 }
    player && /name="position"/ { sub(/value="[^"]*"/, "value=\"2450 10 200\""); player = 0 } { print }' \
    "$file" > loaded.xml && mv loaded.xml "$file"
cat > teleport.txt <<'END'
3 key down 67
3 key up 67
6 key down 17
12 key up 17
40 key down 63
40 key up 63
END
run teleport.txt 42
read_save
grep -Eq '<script_flag name="TELEPORT_TOLD" value="(true|1)"' save.txt ||
    fail "the pad's script did not run: $(grep -o '<script_flags>.*</script_flags>' save.txt)"
player_position() { object player | sed 's/<available_weapons.*//' | sed -n 's/.*<property name="position" value="\([^"]*\)".*/\1/p'; }
player_position | awk '{ exit !($1 > -1550 && $1 < -1250 && $3 > -800 && $3 < -500) }' ||
    fail "the player was not carried to the yard's pad: $(player_position)"
echo "ok"
