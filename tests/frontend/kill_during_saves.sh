#!/bin/bash
# Kills a process that writes the player's files without pause (kill -9) at random moments:
# saves, the saves list, the profiles list and the options file. Then checks that each of
# them is whole and loads. Arguments: the probe program,
# the source tree, the number of kills (default 50) and the seed of the kill moments (default:
# $ZELVANE_KILL_SEED, else a new one), printed first so that a failing run can be replayed
# (for example under ctest: ZELVANE_KILL_SEED=1234 ctest -R kill_during_saves).
set -euo pipefail
PROBE="$1"
SOURCE="$2"
ROUNDS="${3:-50}"
SEED="${4:-${ZELVANE_KILL_SEED:-$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}}"
[[ "$SEED" =~ ^[0-9]+$ ]] || { echo "FAIL: the seed \"$SEED\" is not a whole number"; exit 1; }
echo "seed $SEED (replay: $0 $PROBE $SOURCE $ROUNDS $SEED)"
RANDOM=$SEED
WORK="$(mktemp -d /tmp/zelvane_kill.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/data_DEMO/profiles"
cp -r "$SOURCE/content/data_DEMO/default" "$WORK/data_DEMO/"
cp "$SOURCE/content/data_DEMO/default/config.xml" "$WORK/config.xml"

for ((i = 1; i <= ROUNDS; i++)); do
    "$PROBE" loop "$WORK" &
    pid=$!
    # Drawn here, not inside $(...): a subshell would draw from a fresh seed.
    delay=$((RANDOM % 400 + 20))
    sleep "$(printf '0.%03d' "$delay")"
    kill -9 "$pid" 2>/dev/null || { echo "FAIL: the save loop ended by itself (round $i, seed $SEED)"; exit 1; }
    wait "$pid" 2>/dev/null || true
    result="$("$PROBE" check "$WORK")" || { echo "FAIL: broken saves after kill $i (seed $SEED)"; exit 1; }
    echo "kill $i: $result"
done
echo "$ROUNDS kills while writing: every saves list, save, profiles list and options file was whole"
