# Sourced by the install tests: a private work folder removed on exit, and checks that are counted
# rather than stopping at the first failure, so that one run shows every fault.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Ends the test: fails when any check failed, else says `$1`.
finish() {
  if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "$1"
}
