#!/bin/bash
# --benchmark plays a level along its fixed route without any profile and prints one summary
# line: the frames counted after the warm-up, the medians and 99th percentiles of the frame,
# level update, physics and render times, the peak memory, and the renderer's counts: batches,
# triangles, lights and the pixels shaded (never none on a level with a scene). A level that
# does not exist is an error naming it.
source "$(dirname "$0")/lib.sh"
small_window

profiles="$(ls -R data_DEMO/profiles)"
./zelvane --benchmark level02 --frames 90 > out.txt 2> err.txt || { cat err.txt >&2; fail "the benchmark ended with an error"; }
! grep -q ERROR err.txt || fail "$(cat err.txt)"
[ "$(wc -l < out.txt)" = 1 ] || fail "not one line: $(cat out.txt)"
number='[0-9]+\.[0-9]{2}'
grep -Eq "^benchmark level02: frames 60, frame median $number ms p99 $number ms, level update median $number ms p99 $number ms, physics median $number ms p99 $number ms, render median $number ms p99 $number ms, peak memory [0-9]+\.[0-9] MB, batches median [0-9]+ p99 [0-9]+, triangles median [0-9]+ p99 [0-9]+, lights median [0-9]+ p99 [0-9]+, pixels median $number M p99 $number M \($number screens\)$" out.txt ||
    fail "the summary is not as expected: $(cat out.txt)"
grep -Eq 'batches median [1-9][0-9]* .*triangles median [1-9][0-9]* .*pixels median [0-9.]*[1-9][0-9.]* M' out.txt ||
    fail "the renderer's counts are empty: $(cat out.txt)"
[ "$(ls -R data_DEMO/profiles)" = "$profiles" ] || fail "the benchmark touched the profiles: $(ls -R data_DEMO/profiles)"

if ./zelvane --benchmark nowhere --frames 40 > out.txt 2> err.txt; then
    fail "an unknown level was benchmarked"
fi
grep -q '^ERROR: .*nowhere' err.txt || fail "the error does not name the level: $(cat err.txt)"
echo "ok"
