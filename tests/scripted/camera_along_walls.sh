# The third-person camera along level01's walls: the player walks into the hangar's south
# wall, then along it with the wall at its right (where the camera hangs), then backs into
# the south-west corner. The camera is pulled in front of the walls, so no picture shows the
# void outside the level: the lower two thirds of every screenshot (floor, walls, player)
# hold next to no pure black.
source "$(dirname "$0")/lib.sh"
small_window

# 785 mouse units: a quarter turn. W 17 forward, S 31 backward.
cat > input.txt <<'END'
5 mouse move 393 0
6 mouse move 392 0
10 key down 17
100 key up 17
105 mouse move -393 0
106 mouse move -392 0
110 key down 17
170 key up 17
175 key down 31
290 key up 31
END
shots=()
for frame in 60 100 130 170 200 240 290; do
    shots+=(--screenshot "$frame:shot_$frame.png")
done
./zelvane --profile test --level level01 --frames 295 --fixed-dt 0.02 --input input.txt "${shots[@]}" \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
for frame in 60 100 130 170 200 240 290; do
    [ -s "shot_$frame.png" ] || fail "no screenshot of frame $frame"
    # The share of pure black pixels below the top third.
    black=$(convert "shot_$frame.png" -gravity south -crop 100%x67%+0+0 +repage -colorspace Gray \
        -threshold 1% -negate -format "%[fx:mean]" info:)
    echo "frame $frame: black share $black"
    awk -v b="$black" 'BEGIN { exit !(b < 0.02) }' || fail "frame $frame shows the outside (black share $black)"
done
echo "ok"
