#!/usr/bin/env bash
# The intro starts the front-end music: record what OpenAL plays through OpenAL Soft's wave
# writer and check that the music sounds from its start to the end of the run.
source "$(dirname "$0")/lib.sh"
small_window
record_sound "$WORK/heard.wav"

# 300 frames of 10 ms: 3 s of game time keep the intro (4 s) on screen however fast or slow
# the frames run. The wave writer records in real time, so the recording is as long as the
# run took: the checks ask for music over whatever was recorded, not for a length.
./zelvane --frames 300 --fixed-dt 0.01 --log-states > states.txt 2> errors.txt || fail "the game failed: $(cat errors.txt)"
grep -q "state enter IntroState" states.txt || fail "the intro did not start"
grep -q "state enter ProfileState" states.txt && fail "the intro ended before the recording was checked"
[ -s heard.wav ] || fail "nothing was recorded"

# Silence at the start is the time before the intro opened the track; from the first sound
# on, the music plays without a break up to the end of the run.
sox heard.wav music.wav silence 1 0.01 1%
stats=$(sox music.wav -n stat 2>&1)
length=$(awk '/^Length/ {print $3}' <<< "$stats")
rms=$(awk '/^RMS +amplitude/ {print $3}' <<< "$stats")
awk -v l="$length" 'BEGIN { exit !(l >= 0.1) }' || fail "only $length s of music recorded"
awk -v r="$rms" 'BEGIN { exit !(r >= 0.03) }' || fail "the music was too quiet (RMS $rms over $length s)"
# Five windows of equal length: a break anywhere shows as a quiet window.
for i in $(seq 0 4); do
    window_rms=$(sox music.wav -n trim "$(awk -v l="$length" -v i="$i" 'BEGIN { printf "%.4f", l * i / 5 }')" \
        "$(awk -v l="$length" 'BEGIN { printf "%.4f", l / 5 }')" stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
    awk -v r="$window_rms" 'BEGIN { exit !(r >= 0.01) }' || fail "the music broke off in part $((i + 1)) of 5 (RMS $window_rms)"
done
echo "heard $length s of intro music, RMS $rms"
