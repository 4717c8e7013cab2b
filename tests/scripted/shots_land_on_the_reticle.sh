# Shots land where the reticle is: from the start of level01 the player turns to each of the
# two practice targets (the reticle, at its start height, then sits on the bull's eye) and
# fires the pistol once; both targets count one hit. A third shot with the reticle raised
# above the north target flies over it. The hits are read back from a quick save (F5).
# Under a UTF-8 locale the logs stay clean: CEGUI reads its files under the "C" locale and no
# material of the level needs Ogre's "Warning" texture.
source "$(dirname "$0")/lib.sh"
small_window

# 500 mouse units turn a radian: 250 faces the south target (+Z), -500 then the north one.
cat > input.txt <<'END'
5 mouse move 250 0
20 mouse down 0
21 mouse up 0
40 mouse move -500 0
60 mouse down 0
61 mouse up 0
80 mouse move 0 -60
100 mouse down 0
101 mouse up 0
120 key down 63
120 key up 63
END
env -u LC_ALL LANG=C.UTF-8 ./zelvane --profile test --level level01 --frames 130 --fixed-dt 0.02 \
    --input input.txt > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
grep -q "LC_NUMERIC" CEGUI.log && fail "CEGUI.log complains about the locale: $(grep -c LC_NUMERIC CEGUI.log) times"
grep -q "Texture 'Warning'" Ogre.log && fail "Ogre.log shows the Warning texture: a texture unit has no texture"

saves=data_DEMO/profiles/profile0/saves_profile.xml
file="$(grep 'type_save="quicksave"' "$saves" | sed -n 's/.*save_file="\([^"]*\)".*/\1/p')"
[ -n "$file" ] || fail "no quick save"
hits() { # the saved hit count of target $1
    tr '\n' ' ' < "data_DEMO/profiles/profile0/$file" | sed 's/<object /\n<object /g' \
        | grep "<object name=\"$1\"" | sed -n 's/.*<property name="hits" value="\([0-9]*\)".*/\1/p'
}
[ "$(hits target_hangar_south)" = 1 ] || fail "the south target, under the reticle, was hit $(hits target_hangar_south) times, not once"
[ "$(hits target_hangar_north)" = 1 ] || fail "the north target was hit $(hits target_hangar_north) times, not once (the raised shot must fly over it)"
echo "ok"
