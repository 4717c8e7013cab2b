#!/usr/bin/env bash
# The --stats file reaches the disk in blocks while the game runs: a run that is killed
# (or times out) keeps every whole block of lines written before.
source "$(dirname "$0")/lib.sh"
small_window

./zelvane --frames 100000 --fixed-dt 0.001 --stats stats.csv > out.txt 2> err.txt &
pid=$!
# Two blocks of 60 frames and the header, waited for with a deadline.
for _ in $(seq 600); do
    [ -f stats.csv ] && [ "$(wc -l < stats.csv)" -ge 121 ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended early: $(cat err.txt)"
    sleep 0.1
done
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
# A kill in the middle of a block's write may leave a piece of a line at the end: only the
# lines that reached the disk whole count.
[ -z "$(tail -c 1 stats.csv)" ] || sed -i '$d' stats.csv
lines=$(wc -l < stats.csv)
[ "$lines" -ge 121 ] || fail "only $lines lines reached the disk before the kill"
head -1 stats.csv | grep -q '^frame,frame_ms,' || fail "no header: $(head -1 stats.csv)"
# Whole lines only: thirteen fields each (times, then the renderer's counts), frames counted
# from 1 without a gap.
awk -F, 'NR > 1 && (NF != 13 || $1 != NR - 1) { print "line " NR ": " $0; bad = 1 } END { exit bad }' stats.csv \
    || fail "broken lines in stats.csv"
echo "ok: $lines lines kept ($(wc -c < stats.csv) bytes)"
