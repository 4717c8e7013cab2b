#!/usr/bin/env bash
# With no audio device at all the game starts, runs and ends cleanly, silently, and says so once.
source "$(dirname "$0")/lib.sh"
small_window
export ALSOFT_DRIVERS=none
./zelvane --frames 120 --fixed-dt 0.02 > out.txt 2> errors.txt || fail "the game failed without a device: $(cat errors.txt)"
count=$(grep -c "no audio device" errors.txt || true)
[ "$count" = 1 ] || fail "expected one message about the missing device, got $count: $(cat errors.txt)"
grep -q "ERROR" errors.txt && fail "an error was reported: $(cat errors.txt)"
echo "ran without a device"
