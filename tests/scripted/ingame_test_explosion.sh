# F11 sets off the test explosion where the camera looks: the whole effect (particles, the
# light flash, debris under physics, the sound, the damage ring) runs, ends and is torn down
# with the level without trouble.
source "$(dirname "$0")/lib.sh"
small_window

# 0.05 s frames: the debris (4 s) is gone well before the end; software rendering of
# screen-filling smoke is slow, so few frames.
cat > input.txt <<'END'
10 key down 87
10 key up 87
END
./zelvane --profile test --level level01 --frames 100 --fixed-dt 0.05 --input input.txt \
    --screenshot 12:boom.png > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
[ -s boom.png ] || fail "no screenshot"
echo "ok"
