#!/usr/bin/env bash
# Makes docs/screenshot-playing.png, the picture of the README: the window while a clip plays, with
# both time labels filled in. The end-to-end test takes it when VIDMORA_SCREENSHOT_DIR names a
# directory, after it has opened the clip through the file chooser and seen it play; it runs here
# under a private Xvfb like the rest of the tests.
#   scripts/readme-screenshot.sh          (BUILD=dir to use another build directory than build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
scripts/install-deps.sh test
cmake -S . -B "$build" -DVIDMORA_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target e2e_test
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
VIDMORA_SCREENSHOT_DIR="$shots" scripts/with-xvfb.sh "$build/tests/e2e_test" \
  --gtest_filter='EndToEnd.OpenPlayPauseStepDragPlayToEndThenCloseWhilePlaying'
mkdir -p docs
cp "$shots/playing.png" docs/screenshot-playing.png
echo "wrote docs/screenshot-playing.png"
