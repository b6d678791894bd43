#!/usr/bin/env bash
# Installs the Debian packages that are missing for a given purpose.
#   scripts/install-deps.sh run      what building and running the player needs
#   scripts/install-deps.sh package  the above plus what `make package` runs to make the Debian package
#   scripts/install-deps.sh test     the above plus what the test suite needs
#   scripts/install-deps.sh bench    the above plus the benchmark, profiling and static-check tools
#   scripts/install-deps.sh --list SET   prints the packages of SET, one a line, and installs nothing
# Quick when nothing is missing: it asks dpkg first and calls apt-get only for what lacks.
set -euo pipefail

run_pkgs=(g++ cmake make pkg-config libgtk2.0-dev mplayer fonts-dejavu-core librsvg2-bin)
# CPack's Debian generator finds the libraries' packages with dpkg-shlibdeps and tells executables by `file`.
package_pkgs=(dpkg-dev file)
test_pkgs=(xvfb clang-format xauth dbus-daemon ffmpeg libgtest-dev libgmock-dev xdotool libxtst-dev libxss-dev locales desktop-file-utils appstream man-db groff-base lintian openbox pulseaudio libasound2-plugins)
bench_pkgs=(libbenchmark-dev valgrind strace clang libclang-rt-14-dev python3 clang-tidy)

list_only=false
if [[ ${1:-} == --list ]]; then
  list_only=true
  shift
fi
# The test suite builds the package too (tests/install/), so the test set holds the package set.
case "${1:-run}" in
  run) want=("${run_pkgs[@]}") ;;
  package) want=("${run_pkgs[@]}" "${package_pkgs[@]}") ;;
  test) want=("${run_pkgs[@]}" "${package_pkgs[@]}" "${test_pkgs[@]}") ;;
  bench) want=("${run_pkgs[@]}" "${package_pkgs[@]}" "${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
  *) echo "usage: $0 [--list] run|package|test|bench" >&2; exit 2 ;;
esac
if $list_only; then
  printf '%s\n' "${want[@]}"
  exit 0
fi

missing=()
for p in "${want[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
