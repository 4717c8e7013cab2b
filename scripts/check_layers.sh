#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder above it in src/layers.txt.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
mapfile -t LAYERS < <(grep -v '^#' "$ROOT/src/layers.txt" | sed '/^\s*$/d')
declare -A RANK
for i in "${!LAYERS[@]}"; do RANK[${LAYERS[$i]}]=$i; done

status=0
for dir in "$ROOT"/src/*/; do
    folder=$(basename "$dir")
    if [ -z "${RANK[$folder]+x}" ]; then
        echo "src/$folder is not listed in src/layers.txt"
        status=1
        continue
    fi
    while IFS=: read -r file line text; do
        target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$text")
        [ -n "${RANK[$target]+x}" ] || continue
        if [ "${RANK[$target]}" -gt "${RANK[$folder]}" ]; then
            echo "${file#$ROOT/}:$line: $folder includes $target, which is above it"
            status=1
        fi
    done < <(grep -rnE '#include "[a-z]+/' "$dir" || true)
done
[ $status -eq 0 ] && echo "Layers: every include points down"
exit $status
