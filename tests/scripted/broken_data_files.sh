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
    esac
    set +e
    ./zelvane "${args[@]}" >out.txt 2>err.txt
    code=$?
    set -e
    [ "$code" -ne 0 ] || fail "$what: exit code 0"
    [ "$code" -lt 128 ] || fail "$what: crashed with signal $((code - 128))"
    grep -q "^ERROR: .*$expect" err.txt || fail "$what: stderr does not name $expect: $(cat err.txt)"
done
