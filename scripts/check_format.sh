#!/usr/bin/env bash
# Fails when a C++ file of the project differs from .clang-format (apply it with
# `git ls-files '*.h' '*.cpp' | xargs clang-format -i`).
set -uo pipefail
cd "$(dirname "$0")/.."
unformatted=$(git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run 2>&1 |
    sed -nE 's/^([^ :]+):[0-9]+:[0-9]+: (warning|error):.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    sed 's/^/not formatted: /' <<<"$unformatted"
    exit 1
fi
echo "Format: every C++ file follows .clang-format"
