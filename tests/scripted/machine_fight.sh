# The two shooting machines fight the player in level01 at 0.1 s frames and leave wrecks he
# draws CE from, one run each; the pistol fires while the left button is held, holding the
# right one on a wreck draws its CE, and a quick save (F5) at the end holds the wreck, the
# kill and the CE; the screenshots show the machine standing and its wreck.
# - A turret that fires only once aimed stands in the corridor ahead of the start with its
#   back to him; the pistol (held from frame 5) wrecks it before it has turned and fired.
# - A robot with two guns stands in the corridor on the hangar's axis, a little beyond its
#   shooting radius from the player (moved back to the hangar's west end): it notices him,
#   walks toward him until he is in reach and fires bursts that hurt him, until the pistol
#   (held from frame 20) wrecks it.
source "$(dirname "$0")/lib.sh"
small_window
level="$(cat data_DEMO/levels/level01/objects.xml)"

# Plays one fight; the input lines come on stdin.
fight() { # name blueprint position rotation player_position frames standing_frame wreck_frame
    echo "$level" | sed "s|name=\"position\" value=\"-900 0 0\"|name=\"position\" value=\"$5\"|" \
        > data_DEMO/levels/level01/objects.xml
    place_in_level01 "$1" "$2" "$3" "$4"
    rm -rf data_DEMO/profiles/*
    cat > input.txt
    ./zelvane --profile test --level level01 --frames "$6" --fixed-dt 0.1 --input input.txt \
        --screenshot "$7:$1.png" --screenshot "$8:$1_wreck.png" > out.txt 2> err.txt \
        || { cat err.txt >&2; fail "$1: the run ended with an error"; }
    picture_shows "$1.png"
    picture_shows "$1_wreck.png"
    read_quick_save
    [ "$(saved "$1" destroyed)" = true ] || fail "the pistol did not wreck $1: $(saved_object "$1")"
    [ "$(saved "$1" remainingCE)" = 0 ] || fail "$1's wreck kept CE: $(saved "$1" remainingCE)"
    [ "$(saved_statistic killedEnemies)" = 1 ] || fail "$1: kills counted: $(saved_statistic killedEnemies)"
}

fight test_turret TurretAimOnly "-350 0 0" "1 0 0 0" "-900 0 0" 40 4 34 <<'END'
5 mouse down 0
20 mouse up 0
24 mouse down 1
36 mouse up 1
38 key down 63
38 key up 63
END
[ "$(saved player cyber_energy)" = 15 ] || fail "the player did not draw the turret's CE: $(saved player cyber_energy)"
[ "$(saved player health)" = 150 ] || fail "the turret fired before it was aimed: health $(saved player health)"

fight test_robot Robot2Guns "20 0 0" "0 0 1 0" "-1040 0 0" 99 30 90 <<'END'
20 mouse down 0
62 mouse up 0
64 mouse down 1
95 mouse up 1
97 key down 63
97 key up 63
END
[ "$(saved player cyber_energy)" = 25 ] || fail "the player did not draw the robot's CE: $(saved player cyber_energy)"
x="$(saved test_robot position | cut -d' ' -f1)"
# At 1060 units it must walk at least 60 toward the player before he is within its 1000.
awk -v x="$x" 'BEGIN { exit !(x < -40) }' || fail "the robot did not walk to the player (its wreck lies at x = $x)"
health="$(saved player health)"
[ "$health" -lt 150 ] || fail "the robot's bursts did not hurt the player (health $health)"
[ "$health" -gt 0 ] || fail "the player died"
echo "ok: the turret's and the robot's wrecks drawn; the robot walked to x = $x and left the player $health health"
