#!/usr/bin/env bash
# Return on the intro fades out and changes to the profile screen.
source "$(dirname "$0")/lib.sh"
small_window

printf '# Return pressed and released\n20 key down 28\n21 key up 28\n' >input.txt
./zelvane --frames 150 --fixed-dt 0.033 --log-states --input input.txt >out.txt 2>err.txt ||
    fail "exit code $? (stderr: $(cat err.txt))"
states=$(grep '^state enter' out.txt | tr '\n' '|')
[ "$states" = "state enter IntroState|state enter ProfileState|" ] || fail "entered states: $states"
grep -q '^state exit IntroState' out.txt || fail "the intro was never left"
