#!/usr/bin/env bash
# Runs the whole test suite several times in a row while other processes keep every core busy, and
# says for each test that failed how often it failed. A suite that passes only on an idle machine
# blocks good work on a busy one; this finds the tests that depend on the machine's speed.
#
#   scripts/soak-tests.sh [-n RUNS] [-m MINUTES] [-j JOBS] [-L LABEL]
#     -n RUNS     how many runs of the suite (default 5)
#     -m MINUTES  no run starts after this many minutes, and a run still going then is ended (default 60)
#     -j JOBS     tests run at once within a run (default: the number of cores, as `make test` does)
#     -L LABEL    only the tests with this CTest label (default: all)
#
# Exit status: 0 when every run passed, 1 when a test failed or a run was cut off, 2 on bad usage.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
minutes=60
jobs=$(nproc)
label=()
while getopts "n:m:j:L:h" opt; do
  case "$opt" in
    n) runs=$OPTARG ;;
    m) minutes=$OPTARG ;;
    j) jobs=$OPTARG ;;
    L) label=(-L "$OPTARG") ;;
    *) sed -n '2,13s/^# \{0,1\}//p' "$0"; [[ "$opt" == h ]] && exit 0 || exit 2 ;;
  esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ && "$minutes" =~ ^[1-9][0-9]*$ && "$jobs" =~ ^[1-9][0-9]*$ ]] || {
  echo "soak-tests: RUNS, MINUTES and JOBS are positive whole numbers" >&2
  exit 2
}

build=${BUILD:-build}
make --no-print-directory test-deps build BUILD="$build" >/dev/null

deadline=$((SECONDS + minutes * 60))
log_dir=$(mktemp -d)
load_pids=()
cleanup() {
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$log_dir"
}
trap cleanup EXIT

# One busy process a core, for the whole soak; each ends by itself at the deadline too.
for _ in $(seq 1 "$(nproc)"); do
  timeout $((minutes * 60 + 60)) sh -c 'while :; do :; done' &
  load_pids+=($!)
done

declare -A failures=()
passed_runs=0
done_runs=0
for run in $(seq 1 "$runs"); do
  left=$((deadline - SECONDS))
  if ((left <= 0)); then
    echo "soak: time is up after $done_runs of $runs runs"
    break
  fi
  rm -f "$build/Testing/Temporary/LastTestsFailed.log"
  start=$SECONDS
  status=0
  timeout "$left" scripts/with-xvfb.sh ctest --test-dir "$build" -j "$jobs" --output-on-failure "${label[@]}" \
    >"$log_dir/run$run.log" 2>&1 || status=$?
  done_runs=$run
  if ((status == 124)); then
    echo "soak: run $run cut off at the time limit"
    failures["(run cut off)"]=$((${failures["(run cut off)"]:-0} + 1))
    break
  fi
  summary=$(grep -E '^[0-9]+% tests passed' "$log_dir/run$run.log" || echo "no summary")
  echo "soak: run $run of $runs: $summary ($((SECONDS - start)) s)"
  if ((status == 0)); then
    passed_runs=$((passed_runs + 1))
    continue
  fi
  if [[ -s "$build/Testing/Temporary/LastTestsFailed.log" ]]; then
    while IFS=: read -r _ name; do
      failures["$name"]=$((${failures["$name"]:-0} + 1))
      # What the failing test printed, kept for the person reading the soak's output.
      echo "---- $name (run $run)"
      awk -v name="$name" '
        index($0, "Test: " name) && /^[0-9]+\/[0-9]+ Test: / { keep = 1; next }
        keep && /^Test time = / { exit }
        keep' "$build/Testing/Temporary/LastTest.log" | grep -v '^$' | tail -n 40
    done <"$build/Testing/Temporary/LastTestsFailed.log"
  else
    failures["(ctest failed without a failing test)"]=$((${failures["(ctest failed without a failing test)"]:-0} + 1))
    tail -n 20 "$log_dir/run$run.log"
  fi
done

echo "soak: $passed_runs of $done_runs runs passed under load on $(nproc) cores"
if ((${#failures[@]} == 0)); then
  ((done_runs == runs)) && exit 0
  exit 1
fi
echo "soak: failures by test (times failed / runs):"
for name in "${!failures[@]}"; do
  printf '  %3d / %d  %s\n' "${failures[$name]}" "$done_runs" "$name"
done | sort -rn
exit 1
