#!/usr/bin/env bash
# Whole-game mutation runner: damages one file of the data folder (or the quick save) with
# seeded mutations, plays a few frames of level01 with a quick save and a quick load, and
# sorts each run into "clean exit", "ERROR line" (both fine) or "defect" (a crash, an abort,
# a hang, a sanitizer report, or a failure without an "ERROR: " line).
#   scripts/mutate_game.sh <game folder> <zelvane_mutate> [runs] [seed] [findings folder] [file...]
# The files named after the findings folder (paths inside the data folder) are damaged first,
# one run each, before the seeded picks: the picks shift whenever a data file is added, and
# the named files keep what a short pass checks the same from one change to the next.
# The game folder is build/game (or build-sanitize/game to catch memory faults); defects
# leave the damaged file and the game's output in the findings folder. Exit code: the number
# of defects (0 when none).
set -uo pipefail
source "$(dirname "$0")/common.sh"
GAME_DIR="$(cd "$1" && pwd)"
MUTATE="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
RUNS="${3:-20}"
SEED="${4:-1}"
FINDINGS="${5:-$PWD/mutation_findings}"
ALWAYS=("${@:6}")
[[ "$SEED" =~ ^[0-9]+$ ]] || { echo "the seed \"$SEED\" is not a whole number"; exit 100; }
RANDOM=$SEED
WORK="$(mktemp -d /tmp/zelvane_mutate.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cp "$GAME_DIR/zelvane" "$GAME_DIR/plugins.cfg" "$GAME_DIR/resources_DEMO.xml" "$WORK/"
cp -r "$GAME_DIR/data_DEMO" "$WORK/pristine"
rm -rf "$WORK/pristine/profiles"/*
cd "$WORK"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
write_small_window_config pristine/default/config.xml pristine_config.xml
# F5 (quick save) then F9 (quick load).
printf '2 key down 63\n3 key up 63\n5 key down 67\n6 key up 67\n' >input.txt
mapfile -t FILES < <(cd pristine && find . -type f \( -name '*.xml' -o -name '*.lua' -o -name '*.particle' \
    -o -name '*.material' -o -name '*.fontdef' -o -name '*.layout' -o -name '*.imageset' -o -name '*.scheme' \
    -o -name '*.looknfeel' -o -name '*.overlay' -o -name '*.font' \) | sort)

play() {
    timeout -s KILL 120 ./zelvane --profile test --level level01 --frames 8 --fixed-dt 0.1 --input input.txt \
        >out.txt 2>err.txt
}

for named in "${ALWAYS[@]}"; do
    [ -f "pristine/$named" ] || { echo "\"$named\" is not a file of the data folder"; exit 100; }
done

clean=0 errors=0 defects=0
TOTAL=$((${#ALWAYS[@]} + RUNS))
for ((i = 1; i <= TOTAL; i++)); do
    rm -rf data_DEMO config.xml
    cp -r pristine data_DEMO
    cp pristine_config.xml config.xml
    mutation_seed=$((RANDOM * 32768 + RANDOM))
    if [ "$i" -le "${#ALWAYS[@]}" ]; then
        target="data_DEMO/${ALWAYS[$((i - 1))]}"
    elif pick=$((RANDOM % (${#FILES[@]} + 4))) && [ "$pick" -ge "${#FILES[@]}" ]; then
        # The quick save: written by an undamaged run, then damaged and loaded.
        play
        target=$(ls data_DEMO/profiles/profile0/save*.xml 2>/dev/null | head -n 1)
        [ -n "$target" ] || { echo "run $i: the undamaged run wrote no quick save"; exit 100; }
    else
        target="data_DEMO/${FILES[$pick]#./}"
    fi
    "$MUTATE" "$mutation_seed" "$target"
    play
    code=$?
    if [ "$code" -eq 0 ]; then
        verdict="clean exit"
        clean=$((clean + 1))
    elif [ "$code" -lt 128 ] && grep -q '^ERROR: ' err.txt && ! grep -qE 'runtime error|Sanitizer' err.txt; then
        verdict="ERROR line: $(grep -m 1 '^ERROR: ' err.txt | cut -c1-150)"
        errors=$((errors + 1))
    else
        verdict="DEFECT (exit $code)"
        defects=$((defects + 1))
        mkdir -p "$FINDINGS"
        keep="$FINDINGS/run$i-seed$SEED"
        mkdir -p "$keep"
        cp "$target" out.txt err.txt "$keep/"
        echo "$target mutated by: zelvane_mutate $mutation_seed <pristine file>" >"$keep/how.txt"
    fi
    echo "run $i: $target (mutation $mutation_seed): $verdict"
done
echo "$TOTAL runs (seed $SEED): $clean clean exits, $errors ERROR lines, $defects defects"
exit "$defects"
