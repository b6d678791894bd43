#!/usr/bin/env bash
# Installs the player library into a temporary prefix, builds examples/embed against the installed
# files only (once through find_package, once through pkg-config) and plays a clip with it.
# Usage: embed_test.sh SOURCE_DIR BUILD_DIR CLIP   (DISPLAY set, mplayer on PATH)
set -uo pipefail
source_dir=$1
build=$2
clip=$3
source "$(dirname "$0")/checks.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component development >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; echo "FAIL: install" >&2; exit 1; }

# The public header is the only one, and it shows nothing of the toolkit or the control.
headers=$(cd "$prefix/include" && find . -type f | sort)
[[ $headers == "./vidmora/player_widget.h" ]] || fail "installed headers: $headers"
includes=$(grep -h '^#include' "$prefix/include/vidmora/player_widget.h" | sort | tr '\n' ' ')
[[ $includes == "#include <functional> #include <memory> #include <stdexcept> #include <string> #include <vector> " ]] ||
  fail "the public header includes: $includes"

# The example is copied out, so that nothing of the source tree is within its reach.
cp -r "$source_dir/examples/embed" "$work/src"
cmake -S "$work/src" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" 2>&1 &&
  cmake --build "$work/cmake-build" >"$work/build.log" 2>&1 ||
  { cat "$work/configure.log" "$work/build.log" >&2; fail "build through find_package"; }

pc_dir=$(dirname "$(find "$prefix" -name vidmora-player.pc)")
export PKG_CONFIG_PATH=$pc_dir
flags=$(pkg-config --cflags --libs vidmora-player) || fail "pkg-config vidmora-player"
include_dir=$(pkg-config --variable=includedir vidmora-player)
[[ $(realpath "$include_dir") == "$(realpath "$prefix/include")" ]] || fail "pkg-config's include folder: $include_dir"
# shellcheck disable=SC2086
g++ -std=c++20 "$work/src/main.cpp" -o "$work/pc_example" $flags 2>"$work/pc.log" ||
  { cat "$work/pc.log" >&2; fail "build through pkg-config"; }

# Plays the clip to its end in its own window, and ends.
if [[ -x $work/cmake-build/embed_example ]]; then
  timeout 60 "$work/cmake-build/embed_example" "$clip" >"$work/play.out" 2>"$work/play.err"
  status=$?
  [[ $status -eq 0 ]] || fail "the example ended with $status: $(cat "$work/play.err")"
  grep -q '^embed: playing, 3\.[0-9] s long$' "$work/play.out" || fail "no start of playing: $(cat "$work/play.out")"
  grep -q '^embed: stopped$' "$work/play.out" || fail "no end of playing"
fi
# A file MPlayer cannot play ends without starting.
if [[ -x $work/pc_example ]]; then
  timeout 60 "$work/pc_example" "$work/no such file.avi" >"$work/missing.out" 2>&1
  grep -q '^embed: stopped$' "$work/missing.out" || fail "a missing file did not end: $(cat "$work/missing.out")"
  grep -q '^embed: playing' "$work/missing.out" && fail "a missing file was said to play"
  # Without MPlayer, the error is the embedding program's to show.
  timeout 60 env PATH=/nonexistent "$work/pc_example" "$clip" >"$work/noplayer.out" 2>&1
  grep -q 'mplayer not found' "$work/noplayer.out" || fail "no player: $(cat "$work/noplayer.out")"
fi

finish "embedding passes"
