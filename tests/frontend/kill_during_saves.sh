#!/bin/bash
# Kills a process that saves without pause (kill -9) at random moments, then checks that the
# profile's saves list and every save file it names are whole. Arguments: the probe program,
# the source tree, and the number of kills (default 50).
set -euo pipefail
PROBE="$1"
SOURCE="$2"
ROUNDS="${3:-50}"
WORK="$(mktemp -d /tmp/zelvane_kill.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/data_DEMO/profiles"
cp -r "$SOURCE/content/data_DEMO/default" "$WORK/data_DEMO/"

for ((i = 1; i <= ROUNDS; i++)); do
    "$PROBE" loop "$WORK" &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 400 + 20)))"
    kill -9 "$pid" 2>/dev/null || { echo "FAIL: the save loop ended by itself (round $i)"; exit 1; }
    wait "$pid" 2>/dev/null || true
    result="$("$PROBE" check "$WORK")" || { echo "FAIL: broken saves after kill $i"; exit 1; }
    echo "kill $i: $result"
done
echo "$ROUNDS kills during saves: every saves list and save file was whole"
