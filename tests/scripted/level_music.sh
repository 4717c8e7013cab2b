# The level's own music: level01's start script plays level01.ogg, which the in-game state
# keeps playing while the level runs. Recorded through OpenAL Soft's wave writer: from the
# first sound on, music is heard without a break up to the end of the run.
source "$(dirname "$0")/lib.sh"
small_window
record_sound "$WORK/heard.wav"

./zelvane --profile test --level level01 --frames 200 --fixed-dt 0.02 > out.txt 2> err.txt \
    || fail "the game failed: $(cat err.txt)"
[ -s heard.wav ] || fail "nothing was recorded"
sox heard.wav music.wav silence 1 0.01 1%
length=$(sox music.wav -n stat 2>&1 | awk '/^Length/ {print $3}')
awk -v l="$length" 'BEGIN { exit !(l >= 0.1) }' || fail "no level music was heard ($length s)"
for i in $(seq 0 4); do
    window_rms=$(sox music.wav -n trim "$(awk -v l="$length" -v i="$i" 'BEGIN { printf "%.4f", l * i / 5 }')" \
        "$(awk -v l="$length" 'BEGIN { printf "%.4f", l / 5 }')" stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
    awk -v r="$window_rms" 'BEGIN { exit !(r >= 0.01) }' || fail "the level music broke off in part $((i + 1)) of 5 (RMS $window_rms)"
done
echo "heard $length s of level music"

# A script's stopMusic() lasts: the level's track does not start again by itself. The script
# stops it halfway through the run; the last fifth of the recording is silent.
rm -f heard.wav
printf 'stopMusic()\n' > stop.lua
./zelvane --profile test --level level01 --frames 200 --fixed-dt 0.02 --lua 100:stop.lua > out.txt 2> err.txt \
    || fail "the game with stopMusic() failed: $(cat err.txt)"
[ -s heard.wav ] || fail "nothing was recorded with stopMusic()"
sox heard.wav music.wav silence 1 0.01 1%
length=$(sox music.wav -n stat 2>&1 | awk '/^Length/ {print $3}')
tail_rms=$(sox music.wav -n trim "$(awk -v l="$length" 'BEGIN { printf "%.4f", l * 0.8 }')" stat 2>&1 |
    awk '/^RMS +amplitude/ {print $3}')
awk -v r="$tail_rms" 'BEGIN { exit !(r < 0.005) }' ||
    fail "the level music came back after stopMusic() (RMS $tail_rms at the end of $length s)"
echo "silent after stopMusic() (RMS $tail_rms)"
