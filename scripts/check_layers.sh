#!/usr/bin/env bash
# Fails when a source folder includes a header its place in src/layers.txt does not allow:
# a folder later in its own tier, or a folder of a tier its tier does not build on (the level
# world and the screens never include each other).
#   scripts/check_layers.sh [SRC]   checks SRC (a folder holding layers.txt) instead of src/
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SRC="${1:-$ROOT/src}"
SRC="$(cd "$SRC" && pwd)"
LAYERS="$SRC/layers.txt"
[ -f "$LAYERS" ] || { echo "$LAYERS: no such file"; exit 1; }

declare -A TIER_OF RANK BUILDS_ON
tier=""
rank=0
while IFS= read -r text; do
    read -r first rest <<<"$text"
    [ -n "$first" ] || continue
    [[ "$first" == \#* ]] && continue
    if [ "$first" = tier ]; then
        read -r tier on below <<<"$rest"
        if [ -z "$tier" ] || { [ -n "$on" ] && [ "$on" != on ]; } || [ -n "${BUILDS_ON[$tier]+x}" ]; then
            echo "$LAYERS: bad tier line \"$text\" (expected \"tier NAME on TIER...\", each name once)"
            exit 1
        fi
        for b in ${below:-}; do
            [ -n "${BUILDS_ON[$b]+x}" ] || { echo "$LAYERS: tier $tier builds on $b, which is not a tier before it"; exit 1; }
        done
        BUILDS_ON[$tier]=" ${below:-} "
        continue
    fi
    if [ -z "$tier" ] || [ -n "$rest" ] || ! [[ "$first" =~ ^[a-z]+$ ]]; then
        echo "$LAYERS: bad line \"$text\" (a folder name, one a line, after a tier line)"
        exit 1
    fi
    TIER_OF[$first]=$tier
    RANK[$first]=$rank
    rank=$((rank + 1))
done <"$LAYERS"

status=0
for dir in "$SRC"/*/; do
    folder=$(basename "$dir")
    if [ -z "${RANK[$folder]+x}" ]; then
        echo "src/$folder is not listed in layers.txt"
        status=1
        continue
    fi
    own=${TIER_OF[$folder]}
    while IFS=: read -r file line text; do
        target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$text")
        [ -n "${RANK[$target]+x}" ] || continue
        their=${TIER_OF[$target]}
        where="src/${file#$SRC/}:$line"
        if [ "$their" = "$own" ]; then
            if [ "${RANK[$target]}" -gt "${RANK[$folder]}" ]; then
                echo "$where: $folder includes $target, which comes after it in the $own tier"
                status=1
            fi
        elif [[ "${BUILDS_ON[$own]}" != *" $their "* ]]; then
            echo "$where: $folder ($own tier) includes $target ($their tier), which the $own tier does not build on"
            status=1
        fi
    done < <(grep -rnE '#include "[a-z]+/' "$dir" || true)
done
[ $status -eq 0 ] && echo "Layers: every include is one its tier allows"
exit $status
