# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the window in a real X server, before anything else they do:
#
#   . "$(dirname "$0")/../in_x.sh"
#   run_in_x WIDTHxHEIGHT [TOOL...] -- "$@"
#
#   start_openbox LOG       (inside: openbox manages the screen; it and $pid end with the test)
#
# The first time, re-runs the calling script under xvfb-run with a screen of that size and the
# same arguments; inside it, returns at once. Ends the test as skipped (status 77) when xvfb-run
# or one of the tools is missing.
run_in_x() {
  local size=$1 tool
  shift
  local tools=(xvfb-run)
  while [ "$1" != -- ]; do
    tools+=("$1")
    shift
  done
  shift
  [ -n "${MAROVEL_IN_X:-}" ] && return 0
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
  export MAROVEL_IN_X=1
  # xvfb-run -a takes the first display number free from the one given; tests run side by side
  # start from numbers far apart, so that two never race for one display.
  exec xvfb-run -a -n $((100 + RANDOM % 9000)) -s "-screen 0 ${size}x24" "$0" "$@"
}

# Starts openbox, its output into LOG, and waits until it manages the screen (the test fails
# when it does not). When the test ends, openbox ends, and so does the program whose pid the
# test keeps in $pid.
start_openbox() {
  local log=$1
  openbox --sm-disable >"$log" 2>&1 &
  wm=$!
  pid=
  trap stop_openbox EXIT
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return 0
    sleep 0.1
  done
  echo "FAIL: openbox did not start: $(tail -n 5 "$log")"
  exit 1
}
stop_openbox() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  kill "$wm" 2>/dev/null || true
}
