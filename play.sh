#!/usr/bin/env bash
# Installs what is missing, builds the game and its demo data, and starts it.
# Extra arguments go to the game (see build/game/zelvane --help).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
install_missing_packages
build_game --target zelvane
ensure_display
trap stop_display EXIT
cd "$BUILD_DIR/game"
./zelvane "$@"
