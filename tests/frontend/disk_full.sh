#!/bin/bash
# On a full disk, quick save, save, autosave, a new profile and the options fail with a
# message while every file written before stays as it was and loads. As root the disk is a
# small tmpfs filled up; otherwise writes are refused by a file-size limit of zero bytes
# (the same failure path: the write of a file's contents fails). Arguments: the probe
# program and the source tree.
set -euo pipefail
PROBE="$1"
SOURCE="$2"
WORK="$(mktemp -d /tmp/zelvane_full.XXXXXX)"
DISK="$WORK/disk"
mounted=""
cleanup() {
    [ -n "$mounted" ] && umount "$DISK" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$DISK"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=32m tmpfs "$DISK" 2>/dev/null; then
    mounted=yes
fi
mkdir -p "$DISK/data_DEMO/profiles"
cp -r "$SOURCE/content/data_DEMO/default" "$DISK/data_DEMO/"
cp "$SOURCE/content/data_DEMO/default/config.xml" "$DISK/config.xml"

# Some saves and profile files first, written while there is room.
"$PROBE" loop "$DISK" &
pid=$!
sleep 0.5
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
"$PROBE" check "$DISK" >/dev/null || { echo "FAIL: the files written with room to spare are broken"; exit 1; }
# A write the kill cut short leaves its scratch file, and the next write of that file truncates it:
# on a full disk that hands its room back, and the write would rightly succeed. Without them the
# disk stays full whatever the game writes.
find "$DISK" -name '*.tmp' -delete

if [ -n "$mounted" ]; then
    echo "a full tmpfs"
    # Whole pages first, then whatever smaller room is left, so even a tiny file finds none.
    dd if=/dev/zero of="$DISK/filler" bs=64k 2>/dev/null || true
    for size in 4k 512 1; do
        dd if=/dev/zero of="$DISK/filler.$size" bs="$size" 2>/dev/null || true
    done
    if echo x >"$DISK/room_left" 2>/dev/null && [ -s "$DISK/room_left" ]; then
        echo "FAIL: the tmpfs still takes a small file after filling"
        exit 1
    fi
    rm -f "$DISK/room_left"
    "$PROBE" full "$DISK" || { echo "FAIL: on a full disk"; exit 1; }
else
    echo "no tmpfs (not root): a file-size limit of zero bytes"
    (
        trap '' XFSZ
        ulimit -f 0
        exec "$PROBE" full "$DISK"
    ) || { echo "FAIL: with no room to write"; exit 1; }
fi
