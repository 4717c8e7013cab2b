#!/usr/bin/env bash
# The game installed by "cmake --install" into a prefix of its own: started from "/" it finds
# its data through the prefix, keeps config.xml, profiles and logs in the XDG folders of the
# player's home (made on first start), and never writes into the installed data. A home it
# cannot write in is a clear error. A broken install started as from a desktop menu (no
# terminal, a display) shows its error in a dialog as well as on stderr (screenshot
# dialog.png, kept in $KEEP_SHOTS when that is set).
source "$(dirname "$0")/lib.sh"

prefix="$WORK/prefix"
cmake --install "$GAME_DIR/.." --prefix "$prefix" >install.txt 2>&1 || { cat install.txt >&2; fail "cmake --install failed"; }
game="$prefix/games/zelvane"
share="$prefix/share/games/zelvane"
[ -x "$game" ] || fail "no binary at $game"
for f in resources_DEMO.xml plugins.cfg data_DEMO/levels/map.xml; do
    [ -e "$share/$f" ] || fail "the install has no $share/$f"
done
[ -e "$share/data_DEMO/profiles" ] && fail "the install carries a profiles folder"
for f in applications/org.zelvane.Zelvane.desktop metainfo/org.zelvane.Zelvane.metainfo.xml \
    icons/hicolor/48x48/apps/zelvane.png icons/hicolor/256x256/apps/zelvane.png man/man6/zelvane.6.gz; do
    [ -s "$prefix/share/$f" ] || fail "the install has no $f"
done
"$game" --version | grep -q '^zelvane [0-9]' || fail "--version printed: $("$game" --version)"

# The installed data is read-only to the player; the home is a fresh one.
chmod -R a-w "$share"
export HOME="$WORK/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME/.config/zelvane"
write_small_window_config "$share/data_DEMO/default/config.xml" "$HOME/.config/zelvane/config.xml"
# Into the main menu as a new player comes: Return on the intro, a new profile "T" (at 320 x 240
# the profile screen's "New" is at (160, 190)).
{
    printf '25 key down 28\n26 key up 28\n'
    click 85 160 190
    printf '95 text T\n100 key down 28\n101 key up 28\n'
} >"$WORK/first_start.txt"
(cd / && "$game" --frames 160 --fixed-dt 0.033 --log-states --input "$WORK/first_start.txt") >out.txt 2>err.txt ||
    fail "the installed game failed from /: $(cat err.txt)"
grep -q '^state enter MainMenuState' out.txt || fail "the game did not reach the main menu: $(cat out.txt)"
grep -q 'name="T"' "$HOME/.local/share/zelvane/profiles/profiles.xml" ||
    fail "the new profile is not in profiles.xml under the XDG data folder: $(find "$HOME")"
[ -s "$HOME/.local/share/zelvane/profiles/profile0/config_profile.xml" ] ||
    fail "the new profile's files are not under the XDG data folder: $(find "$HOME")"
[ -s "$HOME/.local/share/zelvane/Ogre.log" ] || fail "no log under the XDG data folder"
[ -s "$HOME/.config/zelvane/config.xml" ] || fail "config.xml is gone from the XDG config folder"
[ -z "$(find "$share" -newer install.txt)" ] || fail "the run wrote into the installed data: $(find "$share" -newer install.txt)"

# XDG_DATA_HOME and XDG_CONFIG_HOME are used when set; a folder that cannot be written is named.
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
(cd / && "$game" --frames 5 --fixed-dt 0.033) >out.txt 2>err.txt || fail "the run with XDG folders failed: $(cat err.txt)"
[ -s "$XDG_DATA_HOME/zelvane/Ogre.log" ] || fail "XDG_DATA_HOME was not used"
[ -s "$XDG_CONFIG_HOME/zelvane/config.xml" ] || fail "XDG_CONFIG_HOME was not used"
touch "$WORK/file"
export XDG_DATA_HOME="$WORK/file"
if (cd / && "$game" --frames 5) >out.txt 2>err.txt; then fail "a data home that cannot be made was accepted"; fi
grep -q "^ERROR: the folder \"$WORK/file/zelvane\", which keeps your profiles and saves, cannot be created" err.txt ||
    fail "unclear message: $(cat err.txt)"
export XDG_DATA_HOME="$WORK/data"

# A broken install (its resource list gone), started without a terminal on a display.
chmod u+w "$share"
rm "$share/resources_DEMO.xml"
unset ZELVANE_NO_ERROR_DIALOG
command -v xmessage >/dev/null || fail "xmessage (x11-utils) is needed for the dialog check"
(cd / && exec "$game" --frames 60 </dev/null) >out.txt 2>err.txt &
pid=$!
# A check that fails below leaves no game waiting on its dialog.
trap 'kill "$pid" 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" || rm -rf "$WORK"' EXIT
window=""
for _ in $(seq 300); do
    window="$(xdotool search --name '^Zelvane$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || { kill "$pid" 2>/dev/null || true; fail "no dialog appeared (stderr: $(cat err.txt))"; }
sleep 0.5
import -window root dialog.png
[ -n "${KEEP_SHOTS:-}" ] && cp dialog.png "$KEEP_SHOTS/"
kill -0 "$pid" 2>/dev/null || fail "the game ended before the dialog was closed"
# Closed as its program ends (there is no window manager here to close it): the game goes on
# when the dialog program returns.
dialog_pid="$(pgrep -P "$pid" | head -n 1 || true)"
[ -n "$dialog_pid" ] || fail "the dialog is not the game's own child"
kill "$dialog_pid"
status=0
wait "$pid" || status=$?
[ "$status" != 0 ] || fail "the broken install ended with exit code 0"
[ "$(grep -c '^ERROR: ' err.txt)" = 1 ] || fail "expected one ERROR line: $(cat err.txt)"
grep -q 'resources_DEMO.xml' err.txt || fail "the error does not name the missing file: $(cat err.txt)"
echo "ok: installed game ran from /, wrote to the XDG folders, showed the dialog"
