#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (unit tests and scripted runs of the real game under Xvfb).
#   ./test.sh --sanitize   the same under AddressSanitizer and UndefinedBehaviorSanitizer,
#                          built in build-sanitize (a full build of its own: slow)
# Other arguments go to ctest (e.g. -R Profile).
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
if [ "${1:-}" = "--sanitize" ]; then
    shift
    use_sanitizers
fi
install_missing_packages
"$ROOT/scripts/check_format.sh"
"$ROOT/scripts/check_layers.sh"
build_game
ensure_display
trap stop_display EXIT
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
