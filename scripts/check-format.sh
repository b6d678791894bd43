#!/usr/bin/env bash
# Fails when a C or C++ file of the project is not laid out as .clang-format says, naming each one.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    lay them out in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [[ "${1:-}" == --fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/vidmora-format.$$; then
  grep -o '^[^:]*:' /tmp/vidmora-format.$$ | sort -u | sed 's/:$//; s/^/not laid out by .clang-format: /' >&2
  rm -f /tmp/vidmora-format.$$
  echo "run scripts/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/vidmora-format.$$
echo "layout: every file as .clang-format says"
