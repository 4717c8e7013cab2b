# Shared by play.sh and test.sh: install what is missing, then configure and build.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZELVANE_BUILD_DIR:-$ROOT/build}"

install_missing_packages() {
    local missing=()
    while read -r pkg; do
        [ -n "$pkg" ] || continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$ROOT/scripts/packages.txt"
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_game() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release ${CMAKE_EXTRA_ARGS:-} >/dev/null
    # The generators run during the build; under the sanitizers their exit-time leaks (held by
    # Ogre until the process ends) are not what the suite checks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" cmake --build "$BUILD_DIR" -j "$(nproc)" "$@"
}

# Starts Xvfb when there is no display; sets DISPLAY and XVFB_PID.
ensure_display() {
    XVFB_PID=""
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n=99
    while [ -e "/tmp/.X${n}-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    echo "No display found: running under Xvfb on $DISPLAY"
}

stop_display() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# Switches the build to its own folder with AddressSanitizer and UndefinedBehaviorSanitizer.
# The suppressions name third-party code only (scripts/sanitize/).
use_sanitizers() {
    BUILD_DIR="${ZELVANE_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
    CMAKE_EXTRA_ARGS="-DZELVANE_SANITIZE=ON"
    local supp="$ROOT/scripts/sanitize"
    # Ogre's image loader frees with a call that does not match its allocation.
    export ASAN_OPTIONS="alloc_dealloc_mismatch=0:detect_odr_violation=0:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="suppressions=$supp/ubsan.supp:print_stacktrace=1:halt_on_error=1"
}

# Writes to dst the config src with a small window and shadow texture: for runs of the game
# that look at no picture, whose cost under software rendering grows with the pixels.
write_small_window_config() {
    sed -e 's|<video_mode>[^<]*</video_mode>|<video_mode>320 x 240</video_mode>|' \
        -e 's|<texture_shadow_size>[^<]*</texture_shadow_size>|<texture_shadow_size>256</texture_shadow_size>|' \
        "$1" >"$2"
}
