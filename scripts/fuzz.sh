#!/usr/bin/env bash
# Fuzzes the line grammar and the number readers, then the search for a sound file's cover, each for a
# bounded time (default 120 s), outside `make test`.
#   scripts/fuzz.sh [seconds]
# Inputs that crash are written to build-fuzz/crashes/; copy them into tests/data/fuzz-regressions/ so
# that the test suite replays them from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
scripts/install-deps.sh bench
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVIDMORA_FUZZ=ON -DVIDMORA_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVIDMORA_SANITIZE=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target line_grammar_fuzz embedded_cover_fuzz
mkdir -p build-fuzz/corpus build-fuzz/crashes
# Seeds: the recorded output of the real MPlayer and the regression inputs.
cp -n tests/data/protocol/*.stdout.raw build-fuzz/corpus/ 2>/dev/null || true
cp -n tests/data/fuzz-regressions/* build-fuzz/corpus/ 2>/dev/null || true
./build-fuzz/fuzz/line_grammar_fuzz build-fuzz/corpus -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix=build-fuzz/crashes/ -print_final_stats=1 2>&1 | tee build-fuzz/last-run.log | tail -n 20
# Seeds: small files with covers, made as the tests make theirs.
mkdir -p build-fuzz/cover-corpus build-fuzz/cover-clips
[[ -f build-fuzz/cover-clips/cover.mp3 ]] || tests/data/make_clips.sh build-fuzz/cover-clips >/dev/null
cp -n build-fuzz/cover-clips/cover.* build-fuzz/cover-corpus/
./build-fuzz/fuzz/embedded_cover_fuzz build-fuzz/cover-corpus -max_total_time="$seconds" -max_len=8192 \
  -artifact_prefix=build-fuzz/crashes/ -print_final_stats=1 2>&1 | tee build-fuzz/last-cover-run.log | tail -n 20
