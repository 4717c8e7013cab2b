#!/usr/bin/env bash
# Builds the Debian package of the game and checks it: ./scripts/package.sh
#   - builds as test.sh does, then "cpack -G DEB" in the build folder (dependencies worked out
#     by dpkg-shlibdeps); the package lands in build/ as zelvane_<version>_<arch>.deb
#   - desktop-file-validate on the desktop entry, appstreamcli validate on the AppStream
#     metadata, lintian on the package (errors fail; the warnings kept are listed in
#     docs/packaging.md)
# Not part of ./test.sh: lintian alone takes a minute or more on a busy machine. The suite
# checks the install itself (tests/scripted/installed_game.sh).
set -euo pipefail
source "$(dirname "$0")/common.sh"
install_missing_packages
missing=()
for pkg in desktop-file-utils appstream lintian; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
build_game
cd "$BUILD_DIR"
rm -f zelvane_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
deb="$(ls zelvane_*.deb)"
echo "built $BUILD_DIR/$deb"
desktop-file-validate "$ROOT/packaging/org.zelvane.Zelvane.desktop"
appstreamcli validate --no-net "$BUILD_DIR/packaging/org.zelvane.Zelvane.metainfo.xml"
# lintian refuses to run as root without this.
lintian --allow-root --fail-on error --info "$deb"
echo "package checks passed"
