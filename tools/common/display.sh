# Sourced by the picture scripts: makes sure there is a DISPLAY, starting Xvfb on the given
# display number (and stopping it on exit) when there is none. Usage: . display.sh <number>
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=":$1"
    if ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
        Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
        display_started=$!
        trap 'kill "$display_started"' EXIT
        sleep 1
    fi
fi
