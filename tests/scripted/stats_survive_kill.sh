#!/usr/bin/env bash
# The --stats file reaches the disk in blocks while the game runs: a run that is killed
# (or times out) keeps every whole block of lines written before.
source "$(dirname "$0")/lib.sh"
small_window

# The game itself, not the ./zelvane wrapper: the kill below must reach the process that
# writes the file.
./zelvane.bin --frames 100000 --fixed-dt 0.001 --stats stats.csv > out.txt 2> err.txt &
pid=$!
trap 'kill -9 $pid 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"' EXIT
# Two blocks of 60 frames and the header. Start-up on a busy machine can take a long while;
# the wait ends as soon as the lines are there.
stats_written() {
    kill -0 "$pid" 2>/dev/null || fail "the game ended before the lines came: $(cat err.txt)"
    [ -f stats.csv ] && [ "$(wc -l < stats.csv)" -ge 121 ]
}
wait_until 600 "a header and 120 lines in stats.csv" stats_written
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
