# Helpers for scripted runs. Source it; $1 of the test is the built game folder.
set -euo pipefail
GAME_DIR="$1"
# Work in a throw-away copy so runs never touch the real build's config or profiles.
WORK="$(mktemp -d /tmp/zelvane_run.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cp "$GAME_DIR/zelvane" "$GAME_DIR/plugins.cfg" "$GAME_DIR/resources_DEMO.xml" "$WORK/"
cp -r "$GAME_DIR/data_DEMO" "$WORK/data_DEMO"
cd "$WORK"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

fail() { echo "FAIL: $*" >&2; exit 1; }
