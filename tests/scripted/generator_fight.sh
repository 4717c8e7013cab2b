# An enemy generator in level01's hangar, switched by scripts, at 0.1 s frames: switched off
# at the first frame it makes nothing, though the player stands in its reach; switched on at
# frame 20 it releases a soldier every 4 s through its gate (away from the player). The
# pistol (held from frame 41) shoots it down before a third: the ruin's blast takes the
# soldiers with it, and holding the right mouse button on the ruin draws its 40 CE. A quick
# save (F5) holds the generator's count, its ruin and the CE; the screenshots show it
# standing and broken.
source "$(dirname "$0")/lib.sh"
small_window

place_in_level01 test_generator EnemyGenerator "-550 0 0" "1 0 0 0"
printf 'setActiveEnemyGenerator("test_generator", false)\n' > off.lua
printf 'setActiveEnemyGenerator("test_generator", true)\n' > on.lua
cat > input.txt <<'END'
41 mouse down 0
105 mouse up 0
107 mouse down 1
150 mouse up 1
153 key down 63
153 key up 63
END
./zelvane --profile test --level level01 --frames 155 --fixed-dt 0.1 --input input.txt \
    --lua 1:off.lua --lua 20:on.lua --screenshot 45:generator.png --screenshot 140:ruin.png \
    > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
picture_shows generator.png
picture_shows ruin.png

read_quick_save
# Its first creation falls in the first frame, while it is off; then at 4 s and 8 s.
made=$(echo "$QUICK_SAVE" | grep -c '^<object name="__auto_name_enemy_generator__' || true)
[ "$made" = 2 ] || fail "not two soldiers made, but $made"
[ "$(saved test_generator countGeneration)" = 2 ] || fail "count: $(saved test_generator countGeneration)"
[ "$(saved_statistic numEnemies)" = 9 ] || fail "the soldiers made do not count into the enemies: $(saved_statistic numEnemies)"
[ "$(saved test_generator broken)" = true ] || fail "the pistol did not break the generator: $(saved_object test_generator)"
[ "$(saved_statistic destroyed)" = 1 ] || fail "destroyed objects counted: $(saved_statistic destroyed)"
[ "$(saved test_generator remainingCE)" = 0 ] || fail "the ruin kept CE: $(saved test_generator remainingCE)"
[ "$(saved player cyber_energy)" = 40 ] || fail "the player did not draw the ruin's CE: $(saved player cyber_energy)"
echo "ok: two soldiers made once switched on, the generator broken and its 40 CE drawn"
