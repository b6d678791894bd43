#!/usr/bin/env bash
# Runs a command under a private Xvfb server that this script starts and stops itself.
# The server picks a free display number; DISPLAY is set for the command.
set -euo pipefail
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$fifo_dir/xvfb.log" 2>&1 3>"$fifo_dir/display" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
for _ in $(seq 1 200); do
  [[ -s "$fifo_dir/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$fifo_dir/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
display=$(head -n1 "$fifo_dir/display" | tr -d '[:space:]')
[[ -n "$display" ]] || { echo "Xvfb did not report a display" >&2; cat "$fifo_dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
# The private display has no desktop session: programs run on it must not reach the user's session bus
# (they would show as the user's media player, and a start would hand its files to another test's window).
# An unusable address says "no bus"; tests that need one start a bus of their own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
"$@"
