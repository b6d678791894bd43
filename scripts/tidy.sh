#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every C++ source of the program (app/, player/ and
# toolkit/, their subfolders included), one file per core.
#   scripts/tidy.sh [BUILD_DIR]     BUILD_DIR holds compile_commands.json (default: build)
# Exit status 1 when clang-tidy reports a warning or an error (a file it cannot compile among them) or
# itself fails on a file; the findings are printed then, and a single line when there are none.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f "$build/compile_commands.json" ]] || cmake -S . -B "$build" >/dev/null

mapfile -t files < <(find app player toolkit -name '*.cpp' | sort)
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# Each file's output and exit status go to files of their own, so that parallel runs do not mix.
tidy_one() {
  local out=$results/${1//\//_}
  local status=0
  clang-tidy -p "$build" --quiet "$1" >"$out.log" 2>&1 || status=$?
  echo "$status" >"$out.status"
}
export -f tidy_one
export build results
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} bash -c 'tidy_one "$1"' _ {}

failed=0
for f in "${files[@]}"; do
  out=$results/${f//\//_}
  status=$(<"$out.status")
  if [[ $status != 0 ]] || grep -qE '(warning|error):' "$out.log"; then
    failed=1
    # The count clang-tidy prints of what it generated says nothing the findings do not.
    grep -vE '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' "$out.log" || true
    [[ $status == 0 ]] || echo "clang-tidy exited with status $status on $f"
  fi
done
if ((failed)); then
  # A finding in a header shows once for each file that includes it: counted once.
  findings=$(cat "$results"/*.log | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' | sort -u | wc -l)
  echo "clang-tidy: $findings warnings and errors" >&2
  exit 1
fi
echo "clang-tidy: no warnings or errors in ${#files[@]} files"
