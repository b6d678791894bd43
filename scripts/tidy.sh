#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the program's own sources (app, player, toolkit).
#   scripts/tidy.sh [BUILD_DIR]     BUILD_DIR holds compile_commands.json (default: build)
# Exit status 1 when clang-tidy warns.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f "$build/compile_commands.json" ]] || cmake -S . -B "$build" >/dev/null
out=$(for f in app/*.cpp player/*.cpp player/gtk2/*.cpp toolkit/*.cpp; do clang-tidy -p "$build" --quiet "$f" 2>/dev/null; done)
if grep -q 'warning:' <<<"$out"; then
  printf '%s\n' "$out"
  exit 1
fi
echo "clang-tidy: no warnings"
