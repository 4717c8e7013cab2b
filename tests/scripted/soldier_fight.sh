# A soldier fights the player in level01: placed in the corridor behind its first half wall,
# he notices the player at the hangar's start, runs to him along the navigation graph (the
# wall hides nothing from his eyes but blocks the straight way), fires bursts that hurt him,
# and falls to the player's pistol: the kill is counted, his death script counts him and
# drops plasma cells where he lies, and he is saved dead. The screenshots show him
# shooting and lying dead.
source "$(dirname "$0")/lib.sh"
small_window

objects=data_DEMO/levels/level01/objects.xml
sed -i 's|</objects>|<object type="BasicSoldier" name="duel"><property_set><property name="position" value="90 0 -40" /><property name="rotation" value="0 0 1 0" /><property name="script" value="soldier_down.lua" /></property_set></object></objects>|' "$objects"
grep -q 'name="duel"' "$objects" || fail "the soldier was not placed"

# The pistol fires while button 0 is held; F5 (63) saves quickly at the end.
cat > input.txt <<'END'
100 mouse down 0
240 mouse up 0
245 key down 63
245 key up 63
END
./zelvane --profile test --level level01 --frames 250 --fixed-dt 0.02 --input input.txt \
    --screenshot 95:shooting.png --screenshot 240:dead.png > out.txt 2> err.txt \
    || { cat err.txt >&2; fail "the run ended with an error"; }
[ -s shooting.png ] && [ -s dead.png ] || fail "no screenshots"

save="$(tr '\n' ' ' < "$(quick_save_file)")"
# awk reads to the end: a reader that stops at the first match would cut the pipe under pipefail.
object() { echo "$save" | sed 's/<object /\n<object /g' | awk -v n="<object name=\"$1\"" 'index($0, n) == 1 && !found { print; found = 1 }'; }
property() { # object, property
    object "$1" | sed -n "s/.*<property name=\"$2\" value=\"\([^\"]*\)\".*/\1/p"
}
[ "$(property duel dead)" = true ] || fail "the soldier is not dead: $(object duel)"
x="$(property duel position | cut -d' ' -f1)"
awk -v x="$x" 'BEGIN { exit !(x < 40) }' || fail "the soldier did not run to the player (he lies at x = $x)"
health="$(property player health)"
[ "$health" -lt 150 ] || fail "the soldier's bursts did not hurt the player (health $health)"
[ "$health" -gt 0 ] || fail "the player died"
stat() { echo "$save" | sed -n "s/.*<statistics>.*<property name=\"$1\" value=\"\([^\"]*\)\".*<\/statistics>.*/\1/p"; }
[ "$(stat killedEnemies)" = 1 ] || fail "kills counted: $(stat killedEnemies)"
[ "$(stat numEnemies)" = 8 ] || fail "enemies counted: $(stat numEnemies)"
echo "$save" | grep -q '<script_var name="SOLDIERSDOWN" value="1"' || fail "the death script did not count the soldier"
echo "$save" | grep -q '<object name="__auto_name__[0-9]*" type="AmmoPlasma"' \
    || fail "the death script left no ammunition"
echo "ok: the player kept $health health"
