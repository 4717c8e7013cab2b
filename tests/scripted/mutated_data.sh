#!/usr/bin/env bash
# Damaged data files and saves end in a clean exit or one "ERROR: " line, never a crash or a
# hang: a short seeded pass of the whole-game mutation runner (scripts/mutate_game.sh runs
# longer passes). ZELVANE_MUTATION_SEED picks other mutations. A few files
# that matter are always damaged, whatever the seeded picks are.
set -euo pipefail
GAME_DIR="$1"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
"$ROOT/scripts/mutate_game.sh" "$GAME_DIR" "$GAME_DIR/../fuzz/zelvane_mutate" 12 "${ZELVANE_MUTATION_SEED:-1}" \
    "$(mktemp -d /tmp/zelvane_findings.XXXXXX)" \
    materials/minimap.material materials/hurt.material levels/level01/objects.xml levels/object_types.xml
