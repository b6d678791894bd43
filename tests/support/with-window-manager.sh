#!/usr/bin/env bash
# Runs a command with a window manager (openbox, which honours EWMH fullscreen and the other window
# states) managing the current X display, and stops the manager afterwards. Meant for a display of
# the command's own (scripts/with-xvfb.sh), so that no other test's windows are managed meanwhile.
set -euo pipefail
: "${DISPLAY:?no X display}"
state_dir=$(mktemp -d)
# Openbox keeps its session files under the XDG folders; private ones leave the user's alone. It runs
# the --startup command once it manages the screen: a window mapped earlier might never be managed.
XDG_CONFIG_HOME="$state_dir" XDG_CACHE_HOME="$state_dir" \
  openbox --sm-disable --startup "touch '$state_dir/ready'" >"$state_dir/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; rm -rf "$state_dir"' EXIT
for _ in $(seq 1 600); do
  [[ -e "$state_dir/ready" ]] && break
  kill -0 "$wm_pid" 2>/dev/null || { cat "$state_dir/openbox.log" >&2; exit 1; }
  sleep 0.05
done
[[ -e "$state_dir/ready" ]] || { echo "openbox did not finish starting" >&2; cat "$state_dir/openbox.log" >&2; exit 1; }
status=0
"$@" || status=$?
exit "$status"
