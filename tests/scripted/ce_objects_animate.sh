# The CE bomb, chest and receiver play their blueprints' looping animations in the real game:
# placed ahead of level01's start, each looks different half a second later (the bomb's cap
# turns, the chest's lid strains, the receiver's crystal turns and floats), while the wall
# behind them stays as it was. Screenshots at 640x480, 0.1 s frames.
source "$(dirname "$0")/lib.sh"
sed 's|<video_mode>[^<]*</video_mode>|<video_mode>640 x 480</video_mode>|' data_DEMO/default/config.xml > config.xml
grep -q '<video_mode>640 x 480</video_mode>' config.xml || fail "the default config.xml has no video mode to set"

place_in_level01 test_chest CEChest "-560 0 -150" "1 0 0 0"
place_in_level01 test_bomb CEBomb "-560 0 0" "1 0 0 0"
place_in_level01 test_receiver CEReceiver "-560 0 150" "1 0 0 0"
: > nothing.txt
./zelvane --profile test --level level01 --frames 16 --fixed-dt 0.1 --input nothing.txt \
    --screenshot 10:a.png --screenshot 15:b.png > out.txt 2> err.txt ||
    { cat err.txt >&2; fail "the run ended with an error"; }
picture_shows a.png

# Pixels of a region (width x height + x + y) that differ between the two screenshots.
changed() {
    convert a.png -crop "$1" +repage a_part.png && convert b.png -crop "$1" +repage b_part.png
    local pixels
    pixels=$(compare -metric AE -fuzz 10% a_part.png b_part.png null: 2>&1 || true)
    [[ "$pixels" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots in $1: $pixels"
    echo "$pixels"
}
while read -r what region least; do
    pixels=$(changed "$region")
    [ "$pixels" -ge "$least" ] || fail "the $what did not move: $pixels pixels of $region changed (a.png, b.png)"
    echo "$what: $pixels pixels changed"
done <<'END'
chest 75x45+110+230 20
bomb 38x26+286+198 20
receiver 40x45+415+135 20
END
still=$(changed 60x40+10+100)
[ "$still" -le 5 ] || fail "the wall behind changed too ($still pixels): the pictures are not comparable"
echo "ok"
