# F11 sets off the test explosion where the camera looks: the whole effect (particles, the
# light flash, debris under physics, the sound, the damage ring) runs, ends and is torn down
# with the level without trouble.
source "$(dirname "$0")/lib.sh"

cat > input.txt <<'END'
10 key down 87
10 key up 87
30 key down 87
30 key up 87
END
./zelvane --profile test --level level01 --frames 260 --fixed-dt 0.02 --input input.txt \
    --screenshot 14:boom.png > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
[ -s boom.png ] || fail "no screenshot"
echo "ok"
