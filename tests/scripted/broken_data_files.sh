#!/usr/bin/env bash
# A broken data file or a bad option ends with one "ERROR: " line naming the problem and a
# non-zero exit code, never a crash.
source "$(dirname "$0")/lib.sh"
cp -r data_DEMO pristine_data
cp resources_DEMO.xml pristine_resources.xml

# Each case: what to break | text the error must name
cases=(
    "resources_missing|resources_DEMO.xml"
    "resources_malformed|resources_DEMO.xml"
    "languages_malformed|languages.xml"
    "language_unknown|klingon"
    "option_bad|--frames"
    "init_script_error|init.lua\":.*init.lua:1: Variable named \"missing\" doesn't exist"
    "trigger_script_error|corridor_entry.lua\":.*corridor_entry.lua:1: attempt to call global 'nonsense'"
    "triggers_malformed|triggers.xml"
    "graph_node_malformed|graph.xml, node 2"
    "soldier_blueprint_key_missing|\"reload_time\" doesn't exist (in .*object_types.xml, type \"BasicSoldier\")"
    "soldier_blueprint_unknown|Sergeant"
    "font_missing|Could not find font MyFont"
    "object_rotation_zero|\"rotation\" has the malformed value \"0 0 0 0\""
    "particle_number_not_finite|effects.particle\", line [0-9]*: \"particle_width\" has the number \"nan\""
)
for c in "${cases[@]}"; do
    what=${c%%|*}
    expect=${c#*|}
    rm -rf data_DEMO config.xml
    cp -r pristine_data data_DEMO
    cp pristine_resources.xml resources_DEMO.xml
    args=(--frames 3)
    case $what in
    resources_missing) rm resources_DEMO.xml ;;
    resources_malformed) printf '<resources><group name="general">' >resources_DEMO.xml ;;
    languages_malformed) printf '<languages><language id="english"' >data_DEMO/texts/languages.xml ;;
    language_unknown) sed 's|<language>english</language>|<language>klingon</language>|' \
        data_DEMO/default/config.xml >config.xml ;;
    option_bad) args=(--frames many) ;;
    init_script_error)
        printf 'setVar("missing", 1)\n' >data_DEMO/levels/level01/scripts/init.lua
        args=(--profile test --level level01 --frames 3)
        ;;
    trigger_script_error)
        # The player starts next to the trigger and walks into it.
        printf 'nonsense()\n' >data_DEMO/levels/level01/scripts/corridor_entry.lua
        sed -i 's|<property name="position" value="-330 0 0" />|<property name="position" value="-900 0 0" />|' \
            data_DEMO/levels/level01/triggers.xml
        args=(--profile test --level level01 --frames 5)
        ;;
    triggers_malformed)
        printf '<triggers><trigger name="x">' >data_DEMO/levels/level01/triggers.xml
        args=(--profile test --level level01 --frames 3)
        ;;
    graph_node_malformed)
        sed -i '0,/<node position="-650 0 -250" \/>/s||<node position="-650 0" />|' \
            data_DEMO/levels/level01/graph.xml
        args=(--profile test --level level01 --frames 3)
        ;;
    soldier_blueprint_key_missing)
        sed -i '/<type name="BasicSoldier" /,/<\/type>/{/name="reload_time"/d}' data_DEMO/levels/object_types.xml
        args=(--profile test --level level01 --frames 3)
        ;;
    soldier_blueprint_unknown)
        sed -i 's|<object type="BasicSoldier" name="soldier_control">|<object type="Sergeant" name="soldier_control">|' \
            data_DEMO/levels/level01/objects.xml
        args=(--profile test --level level01 --frames 3)
        ;;
    font_missing)
        # The in-game screen fails half-way into its start; the font error is the one told.
        rm data_DEMO/fonts/MyFont.fontdef
        args=(--profile test --level level01 --frames 3)
        ;;
    object_rotation_zero)
        sed -i '0,/<property name="rotation" value="1 0 0 0" \/>/s||<property name="rotation" value="0 0 0 0" />|' \
            data_DEMO/levels/level01/objects.xml
        args=(--profile test --level level01 --frames 3)
        ;;
    particle_number_not_finite)
        sed -i '0,/particle_width [0-9]*/s//particle_width nan/' data_DEMO/particles/effects.particle
        ;;
    esac
    set +e
    ./zelvane "${args[@]}" >out.txt 2>err.txt
    code=$?
    set -e
    [ "$code" -ne 0 ] || fail "$what: exit code 0"
    [ "$code" -lt 128 ] || fail "$what: crashed with signal $((code - 128))"
    grep -q "^ERROR: .*$expect" err.txt || fail "$what: stderr does not name $expect: $(cat err.txt)"
done
