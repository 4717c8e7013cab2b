#!/usr/bin/env bash
# Long fuzzing runs of the loaders with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, built in build-fuzz (a full build of its own).
#   scripts/fuzz.sh [seconds per target] [target names...]
# Each target starts from the seeds listed in build-fuzz/fuzz/targets.txt and keeps its
# corpus in build-fuzz/corpus/<target>; a fault leaves its input as crash-*/timeout-* in
# build-fuzz/findings. Prints the executions of each target and whether it found a fault.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds="${1:-600}"
shift || true
use_sanitizers
BUILD_DIR="${ZELVANE_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
install_missing_packages
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
    -DZELVANE_LIBFUZZER=ON -DZELVANE_SANITIZE=ON >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    while read -r name _; do targets+=("${name#fuzz_}"); done <"$BUILD_DIR/fuzz/targets.txt"
fi
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" cmake --build "$BUILD_DIR" -j "$(nproc)" \
    $(printf -- '--target fuzz_%s ' "${targets[@]}")
mkdir -p "$BUILD_DIR/findings"
faults=0
for target in "${targets[@]}"; do
    name="fuzz_$target"
    corpus="$BUILD_DIR/corpus/$target"
    mkdir -p "$corpus"
    seeds=$(awk -v n="$name" '$1 == n { $1 = ""; print }' "$BUILD_DIR/fuzz/targets.txt")
    # shellcheck disable=SC2086
    cp $seeds "$corpus/" 2>/dev/null || true
    log="$BUILD_DIR/findings/$target.log"
    set +e
    (cd "$BUILD_DIR/fuzz" && "./$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$ROOT/fuzz/xml.dict" -artifact_prefix="$BUILD_DIR/findings/$target-" "$corpus" >"$log" 2>&1)
    code=$?
    set -e
    runs=$(awk '/^Done [0-9]+ runs/ { print $2 } /#[0-9]+.*DONE/ { sub("#", "", $1); print $1 }' "$log" | tail -n 1)
    if [ "$code" -eq 0 ]; then
        echo "$target: ${runs:-?} executions, no fault"
    else
        echo "$target: FAULT after ${runs:-?} executions (exit $code), see $log"
        faults=$((faults + 1))
    fi
done
[ "$faults" -eq 0 ]
