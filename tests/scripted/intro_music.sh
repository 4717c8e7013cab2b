#!/usr/bin/env bash
# The intro starts the front-end music: record what OpenAL plays through OpenAL Soft's wave
# writer and check that music was heard for most of the run.
source "$(dirname "$0")/lib.sh"
unset ALSOFT_DRIVERS
printf '[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n[wave]\nfile=%s\n' \
    "$WORK/heard.wav" > "$WORK/alsoft.conf"
export ALSOFT_CONF="$WORK/alsoft.conf"

# 1 ms steps keep the intro on screen (it shows for 4 s of game time); the wave writer
# records in real time while the frames run.
start=$(date +%s.%N)
./zelvane --frames 3000 --fixed-dt 0.001 --log-states > states.txt 2> errors.txt || fail "the game failed: $(cat errors.txt)"
grep -q "state enter IntroState" states.txt || fail "the intro did not start"
grep -q "state enter ProfileState" states.txt && fail "the intro ended before the recording was checked"
[ -s heard.wav ] || fail "nothing was recorded"

stats=$(sox heard.wav -n stat 2>&1)
length=$(awk '/^Length/ {print $3}' <<< "$stats")
rms=$(awk '/^RMS +amplitude/ {print $3}' <<< "$stats")
awk -v l="$length" 'BEGIN { exit !(l >= 1.0) }' || fail "only $length s recorded"
awk -v r="$rms" 'BEGIN { exit !(r >= 0.03) }' || fail "the intro was silent (RMS $rms over $length s)"
# Silence at the start is the time before the intro opened the track; after that the music
# plays without a break: the last second is loud too.
tail_rms=$(sox heard.wav -n trim -1 stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
awk -v r="$tail_rms" 'BEGIN { exit !(r >= 0.03) }' || fail "the music stopped (last second RMS $tail_rms)"
echo "heard $length s of intro music, RMS $rms"
