#!/usr/bin/env bash
# Soak: plays level01 for a long stretch of game time with random but seeded input (walking,
# turning, firing, weapon changes, quick saves and loads, pauses), sampling the game's memory
# every few seconds and its per-frame timings. Reports memory growth after warm-up and the
# drift of the frame time. Not part of the test suite (it runs for minutes).
#   scripts/soak.sh [game minutes, default 30] [seed, default 1] [game folder, default build/game]
set -euo pipefail
source "$(dirname "$0")/common.sh"
MINUTES="${1:-30}"
SEED="${2:-1}"
GAME_DIR="$(cd "${3:-$BUILD_DIR/game}" && pwd)"
DT=0.1
FRAMES=$(awk -v m="$MINUTES" -v dt="$DT" 'BEGIN { printf "%d", m * 60 / dt }')
WORK="$(mktemp -d /tmp/zelvane_soak.XXXXXX)"
# ZELVANE_SOAK_KEEP=1 keeps the run's folder (input, output, stats, memory samples).
trap '[ -n "${ZELVANE_SOAK_KEEP:-}" ] && echo "kept $WORK" || rm -rf "$WORK"; stop_display' EXIT
ensure_display
cp "$GAME_DIR/zelvane" "$GAME_DIR/plugins.cfg" "$GAME_DIR/resources_DEMO.xml" "$WORK/"
cp -r "$GAME_DIR/data_DEMO" "$WORK/data_DEMO"
cd "$WORK"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
write_small_window_config data_DEMO/default/config.xml config.xml
# The player of this copy cannot die: a soak measures the level running, not the result screen.
sed -i '/<type name="Player"/,/<\/type>/s|name="maxHealth\(_easy\|_hard\)\?" value="[0-9]*"|name="maxHealth\1" value="100000000"|' \
    data_DEMO/levels/object_types.xml
grep -q 'value="100000000"' data_DEMO/levels/object_types.xml || { echo "the player's health was not raised"; exit 1; }

# The training hall's comic waits for the player and takes an Escape, which would leave the
# random pauses out of step (the game would stand on the pause screen from then on): its trigger
# is spent at the start and the comic is shown halfway, at a known frame, and closed with
# Escape, with no other input around it; its pictures go as it closes.
COMIC=$((FRAMES / 2))
echo 'setFlag("hall_comic_shown", true)' >spend_comic_trigger.lua
echo 'showComic("Comic03")' >show_comic.lua

# OIS codes: W 17, A 30, S 31, D 32, Escape 1, 1-4 keys 2-5, F5 63, F9 67; mouse button 0.
awk -v seed="$SEED" -v frames="$FRAMES" -v comic="$COMIC" 'BEGIN {
    srand(seed); split("17 30 31 32", keys, " ");
    print comic + 10, "key down 1"; print comic + 10, "key up 1";
    for (f = 5; f < frames - 5; ++f) {
        x = rand();
        if (f > comic - 70 && f < comic + 40) continue;
        if (x < 0.05) {
            k = keys[int(rand() * 4) + 1];
            print f, "key", (held[k] ? "up" : "down"), k; held[k] = !held[k];
        } else if (x < 0.15) print f, "mouse move", int(rand() * 121) - 60, int(rand() * 41) - 20;
        else if (x < 0.18) { print f, "mouse down 0"; print f + int(rand() * 30) + 1, "mouse up 0"; }
        else if (x < 0.19) print f, "mouse move 0 0", (rand() < 0.5 ? -120 : 120);
        else if (x < 0.192) { k = int(rand() * 4) + 2; print f, "key down", k; print f, "key up", k; }
        else if (x < 0.193) { k = (rand() < 0.5 ? 63 : 67); print f, "key down", k; print f, "key up", k; }
        else if (x < 0.1935) { print f, "key down 1"; print f, "key up 1";
                               print f + 20, "key down 1"; print f + 20, "key up 1"; }
    }
}' | sort -n -s -k1,1 >input.txt

# The heap sampler tells memory in use from free pages the allocator keeps.
cc -shared -fPIC -O2 -o heap_sampler.so "$ROOT/scripts/soak/heap_sampler.c" -lpthread
LD_PRELOAD="$WORK/heap_sampler.so" ZELVANE_HEAP_OUT="$WORK/heap_now.txt" \
./zelvane --profile soak --level level01 --log-states --frames "$FRAMES" --fixed-dt "$DT" --input input.txt --stats stats.csv \
    --lua 3:spend_comic_trigger.lua --lua "$COMIC:show_comic.lua" >out.txt 2>err.txt &
pid=$!
: >memory.txt
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    frame=$(tail -n 1 stats.csv 2>/dev/null | cut -d, -f1 || true)
    heap=$(cat heap_now.txt 2>/dev/null || echo "0 0")
    [ -n "$rss" ] && echo "${frame:-0} $rss $heap" >>memory.txt
    sleep 2
done
wait "$pid" || { cat err.txt >&2; echo "the soak run ended with an error (seed $SEED)"; exit 1; }

echo "soak: $MINUTES game minutes ($FRAMES frames at $DT s), seed $SEED"
grep -q "state enter MissionFailedState" out.txt && echo "note: the mission failed during the soak"
[ "$(grep -c 'state enter ComicState' out.txt)" = 1 ] && grep -q "state exit ComicState" out.txt \
    || echo "note: the comic did not open and close once"
# The level stands still on the pause and comic screens: the share of frames it ran.
awk -F, 'NR > 1 { n++; if ($5 > 0) ran++ } END { printf "the level ran in %d of %d frames\n", ran, n }' stats.csv
# Memory: the first sample after a tenth of the frames is the warmed-up size. Columns: frame,
# resident KiB, heap in use KiB, heap free KiB. Memory in use swings by megabytes from one
# sample to the next (fights, screens, quick loads): the mean of each tenth of the run shows
# whether it levels off or keeps rising.
awk -v frames="$FRAMES" '
    $1 >= frames / 10 && !base { base = $2; baseFrame = $1; baseUse = $3; baseFree = $4 }
    $1 >= frames / 2 && !halfUse { halfUse = $3 }
    { last = $2; lastFrame = $1; lastUse = $3; lastFree = $4; if ($2 > peak) peak = $2 }
    $3 > 0 { t = int($1 * 10 / frames); if (t > 9) t = 9; useSum[t] += $3; useCount[t]++ }
    END { if (!base) { print "memory: too few samples"; exit }
          printf "memory: %d KiB at frame %d, %d KiB at frame %d (peak %d KiB): growth %.1f %%\n",
                 base, baseFrame, last, lastFrame, peak, 100 * (last - base) / base
          if (!baseUse) exit
          printf "heap: in use %d, %d halfway, %d KiB at the end; free inside %d -> %d KiB\n",
                 baseUse, halfUse, lastUse, baseFree, lastFree
          line = "heap in use, mean of each tenth (MiB):"
          for (t = 0; t < 10; ++t)
              line = line (useCount[t] ? sprintf(" %.1f", useSum[t] / useCount[t] / 1024) : " -")
          print line }' memory.txt
# Frame time: the mean of the second tenth against the mean of the last tenth.
awk -F, -v frames="$FRAMES" '
    NR == 1 && $1 !~ /^[0-9]+$/ { next }
    $1 >= frames / 10 && $1 < frames / 5 { a += $2; na++ }
    $1 >= frames * 0.9 { b += $2; nb++ }
    END { if (!na || !nb) { print "frame time: too few frames"; exit }
          printf "frame time: %.2f ms early, %.2f ms late: drift %+.1f %%\n", a / na, b / nb, 100 * (b / nb - a / na) / (a / na) }' stats.csv
