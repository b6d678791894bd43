#!/usr/bin/env bash
# Builds the program as `make run` does on a machine that has only the run packages: through the
# Makefile's own configure and build steps, with every package that the tests, benchmarks and fuzz
# target look for disabled (CMAKE_DISABLE_FIND_PACKAGE_<name>) and with no test-only tool within
# reach, neither on PATH nor in the folders CMake searches by itself.
# Usage: run_build.sh SOURCE_DIR BUILD_DIR
# BUILD_DIR is made afresh; the program lands in BUILD_DIR/program/vidmora, and BUILD_DIR/tools is
# the PATH to start it with.
set -uo pipefail
source_dir=$(realpath "$1")
rm -rf "$2"
mkdir -p "$2/tools"
build=$(realpath "$2")
tools=$build/tools
log=$build/log
# Shows the steps' output and stops.
fail() {
  cat "$log" >&2
  echo "FAIL: $*" >&2
  exit 1
}

# What configuring, building and running the program call by name: the Makefile's commands, the
# compiler with its assembler, linker and archive tools, pkg-config, the icon renderer, MPlayer.
for tool in cmake make c++ as ld ar ranlib nm objdump objcopy strip readelf addr2line pkg-config \
  rsvg-convert gzip mplayer; do
  path=$(command -v "$tool") || { echo "FAIL: $tool is not installed" >&2; exit 1; }
  ln -s "$path" "$tools/$tool"
done

# The executables the packages of a set of scripts/install-deps.sh ship, by name.
set_executables() {
  for pkg in $("$source_dir/scripts/install-deps.sh" --list "$1"); do
    dpkg-query -L "$pkg" 2>/dev/null | grep -E '^(/usr)?/s?bin/[^/]+$' | xargs -r -n1 basename
  done | sort -u
}
# The CMake code under the given paths of the source tree.
cmake_code() {
  (cd "$source_dir" && find "$@" \( -name CMakeLists.txt -o -name '*.cmake' \) -print0 | xargs -0 cat)
}
packages_looked_for() { sed -nE 's/.*find_package\(\s*([A-Za-z0-9_]+).*/\1/p' | sort -u; }
# find_program(VARIABLE name ...)
programs_looked_for() { sed -nE 's/.*find_program\(\s*[A-Za-z0-9_]+\s+([^ )]+).*/\1/p' | sort -u; }

# Test-only tools: what the test and bench sets ship and what the tests' CMake code looks for,
# unless the run or package set ships it. Test-only packages: what the tests, benchmarks and fuzz
# target look for and the program does not.
run_tools=$(set_executables package)
hidden_tools=$( (set_executables bench; cmake_code tests bench fuzz | programs_looked_for) | sort -u |
  comm -23 - <(echo "$run_tools"))
hidden_packages=$(comm -23 <(cmake_code tests bench fuzz | packages_looked_for) \
  <(cmake_code CMakeLists.txt data player | packages_looked_for))
[[ -n $hidden_tools && -n $hidden_packages ]] || { echo "FAIL: no test-only tool or package found" >&2; exit 1; }

# CMake looks for programs on PATH and in the system's own folders: those are ignored, so that
# only the folder of tools above remains.
ignored=$(echo "$PATH" | tr ':' '\n'
  for prefix in /usr/local /usr / /usr/X11R6 /usr/pkg /opt; do echo "${prefix%/}/bin"; echo "${prefix%/}/sbin"; done)
settings=$build/without-tests.cmake
{
  for package in $hidden_packages; do echo "set(CMAKE_DISABLE_FIND_PACKAGE_$package ON CACHE BOOL \"\")"; done
  echo "set(CMAKE_IGNORE_PATH \"$(echo "$ignored" | grep -v '^$' | sort -u | paste -sd';')\" CACHE STRING \"\")"
} >"$settings"
# A bare machine's environment: no inherited compiler, flags or make job server.
bare=(env -i HOME="$HOME" PATH="$tools")
[[ -n ${CI:-} ]] && bare+=(CI="$CI")

# The settings prove themselves first: a CMake project under them finds what the tools folder holds
# and no test-only tool.
mkdir -p "$build/probe"
cat >"$build/probe/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(probe NONE)
find_program(probe_mplayer mplayer)
if(NOT probe_mplayer)
  message(FATAL_ERROR "the probe does not find mplayer in the tools folder")
endif()
set(within_reach)
foreach(tool IN LISTS HIDDEN_TOOLS)
  find_program(probe_${tool} ${tool})
  if(probe_${tool})
    list(APPEND within_reach ${probe_${tool}})
  endif()
endforeach()
if(within_reach)
  message(FATAL_ERROR "test-only tools within reach: ${within_reach}")
endif()
CMAKE
"${bare[@]}" cmake -C "$settings" -S "$build/probe" -B "$build/probe/build" \
  -DHIDDEN_TOOLS="$(echo "$hidden_tools" | paste -sd';')" >"$log" 2>&1 || fail "the probe"

# The Makefile's own steps for `make run`, short of installing packages and starting the program.
"${bare[@]}" make -C "$source_dir" --no-print-directory run-build RUN_BUILD="$build/program" JOBS=2 \
  CMAKE_FLAGS="-C $settings" >"$log" 2>&1 || fail "make run-build"
[[ -x $build/program/vidmora ]] || fail "no program built"
echo "built $build/program/vidmora without: $(paste -sd' ' <<<"$hidden_packages") and $(wc -l <<<"$hidden_tools") test-only tools"
