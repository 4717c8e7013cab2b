# F11 sets off the test explosion where the camera looks, only for a developer who asked for
# the developer keys (--developer-keys): then the whole effect (particles, the light flash,
# debris under physics, the sound, the damage ring) runs, ends and is torn down with the level
# without trouble. For a player F11 does nothing: the picture stays as it is without the key.
source "$(dirname "$0")/lib.sh"
small_window

# 0.05 s frames: the debris (4 s) is gone well before the end; software rendering of
# screen-filling smoke is slow, so few frames.
cat > input.txt <<'END'
10 key down 87
10 key up 87
END
shot() { # name, options
    ./zelvane --profile test --level level01 --frames "$2" --fixed-dt 0.05 --screenshot "14:$1.png" $3 \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ($1) ended with an error"; }
    [ -s "$1.png" ] || fail "no screenshot $1.png"
}
shot boom 100 "--developer-keys --input input.txt"
shot player_f11 16 "--input input.txt"
shot quiet 16 ""
# The player's model is left out: its lighting differs a little from run to run.
masked() { convert "$1" -fill black -draw "rectangle 70,85 170,240" "masked_$1"; }
for picture in boom.png player_f11.png quiet.png; do masked "$picture"; done
differs() { compare -metric AE -fuzz 10% "masked_$1" "masked_$2" null: 2>&1 || true; }
boom_pixels=$(differs boom.png quiet.png)
player_pixels=$(differs player_f11.png quiet.png)
echo "pixels changed by F11: $boom_pixels with the developer keys, $player_pixels without"
awk -v b="$boom_pixels" -v p="$player_pixels" 'BEGIN { exit !(b > 10 * (p + 50)) }' ||
    fail "F11 did not act only with the developer keys ($boom_pixels against $player_pixels changed pixels)"
echo "ok"
