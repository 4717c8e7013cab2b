#!/usr/bin/env bash
# Damaged data files and saves end in a clean exit or one "ERROR: " line, never a crash or a
# hang: a short seeded pass of the whole-game mutation runner (scripts/mutate_game.sh runs
# longer passes). ZELVANE_MUTATION_SEED picks other mutations.
set -euo pipefail
GAME_DIR="$1"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
"$ROOT/scripts/mutate_game.sh" "$GAME_DIR" "$GAME_DIR/../fuzz/zelvane_mutate" 12 "${ZELVANE_MUTATION_SEED:-1}" \
    "$(mktemp -d /tmp/zelvane_findings.XXXXXX)"
