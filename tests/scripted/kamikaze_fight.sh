# A kamikaze robot in level01's hangar doorway notices the player, runs at him with its alarm
# and blows up beside him at 0.1 s frames: the blast hurts him, the robot leaves the level as
# a kill, and its alarm stops with it. What is heard is recorded (the music turned down in
# config.xml): after the blast, the loudest moment, the recording falls silent, which an alarm
# left looping would not let it do. A quick save (F5) soon after the blast holds the rest;
# the screenshot shows the robot running.
source "$(dirname "$0")/lib.sh"
small_window
sed -i 's|<volume>[^<]*</volume>|<volume>0</volume>|' config.xml
grep -q '<volume>0</volume>' config.xml || fail "the music could not be turned down"
record_sound "$WORK/heard.wav"

place_in_level01 test_kamikaze Kamikaze "-450 0 0" "0 0 1 0"
# The blast comes within the first 20 frames and sounds for about 3 s; the frames after it
# take longer than that in wall time (a frame here takes 10 ms or more).
cat > input.txt <<'END'
30 key down 63
30 key up 63
END
./zelvane --profile test --level level01 --frames 450 --fixed-dt 0.1 --input input.txt \
    --screenshot 6:kamikaze.png > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
picture_shows kamikaze.png

read_quick_save
[ -z "$(saved_object test_kamikaze)" ] || fail "the kamikaze robot is still in the level: $(saved_object test_kamikaze)"
[ "$(saved_statistic killedEnemies)" = 1 ] || fail "kills counted: $(saved_statistic killedEnemies)"
health="$(saved player health)"
[ "$health" -lt 150 ] || fail "the blast did not hurt the player (health $health)"
[ "$health" -gt 0 ] || fail "the player died"

[ -s heard.wav ] || fail "nothing was recorded"
rms() { sox heard.wav -n trim "$1" "$2" stat 2>&1 | awk '/^RMS +amplitude/ {print $3}'; }
length=$(soxi -D heard.wav)
# Quarter seconds, each with its RMS: after the loudest, two in a row below 0.001.
quarters=$(for t in $(seq 0 0.25 "$(awk -v l="$length" 'BEGIN { print l - 0.25 }')"); do echo "$t $(rms "$t" 0.25)"; done)
echo "$quarters" | awk '$2 > peak { peak = $2; quiet = 0; silent = 0; next }
    $2 < 0.001 { if (++quiet >= 2) silent = 1; next } { quiet = 0 }
    END { exit !(peak >= 0.01 && silent) }' ||
    fail "the recording is not silent after the blast: $(echo "$quarters" | tr '\n' ' ')"
echo "ok: the player kept $health health; silent after the blast in $length s heard"
