# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the window in a real X server, before anything else they do:
#
#   . "$(dirname "$0")/../in_x.sh"
#   run_in_x WIDTHxHEIGHT [TOOL...] -- "$@"
#
#   start_openbox LOG       (inside: openbox manages the screen; it and $pid end with the test)
#   wait_framed WINDOW      (inside, under openbox: until the window is framed and still)
#   wait_machine_window SECONDS [ERRLOG]
#                           (inside: until the program $pid shows its machine window; sets wid)
#   wait_until, ended       (tests/wait_until.sh)
#
# The first time, re-runs the calling script with a screen of that size and the same arguments,
# in an Xvfb server of its own; inside it, returns at once. Ends the test as skipped (status 77)
# when Xvfb or one of the tools is missing, and as failed when the server does not start.

# The waits every test script shares.
. "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

run_in_x() {
  local size=$1 tool
  shift
  local tools=(Xvfb)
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
  # The server takes a free display number itself and writes it once it takes connections
  # (-displayfd): tests side by side never race for a number. Local connections only. Without
  # -noreset it would reset whenever its last client left, and refuse whoever came meanwhile
  # (openbox starting while a probe had just looked).
  local x server status=0
  x=$(mktemp -d)
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3>"$x/display" >"$x/xvfb.log" 2>&1 &
  server=$!
  for _ in $(seq 1 600); do
    [ "$(wc -l <"$x/display")" -ge 1 ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$(wc -l <"$x/display")" -lt 1 ]; then
    echo "FAIL: Xvfb did not start: $(tail -n 5 "$x/xvfb.log")"
    kill "$server" 2>/dev/null || true
    rm -rf "$x"
    exit 1
  fi
  DISPLAY=:$(head -n 1 "$x/display") "$0" "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || echo "Xvfb said: $(tail -n 5 "$x/xvfb.log")"
  rm -rf "$x"
  exit "$status"
}

# Starts openbox, its output into LOG, and waits until it manages the screen and its event loop
# runs (the test fails when it does not). When the test ends, openbox ends, and so does the
# program whose pid the test keeps in $pid.
#
# openbox claims the screen before its event loop runs, and a request that comes in between (a
# window mapped at once) can wait unseen until some later event wakes it: a window that never
# appears. So the loop is asked to answer first: given a single desktop name, openbox fills in
# the names of its other desktops. The names it ends with are its own.
start_openbox() {
  local log=$1 answered=0
  openbox --sm-disable >"$log" 2>&1 &
  wm=$!
  pid=
  trap stop_openbox EXIT
  for _ in $(seq 1 300); do
    kill -0 "$wm" 2>/dev/null || break
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then
      xprop -root -f _NET_DESKTOP_NAMES 8u -set _NET_DESKTOP_NAMES "desktop 1" 2>/dev/null
      sleep 0.1
      # Twice: the first answer may still come from openbox setting its names as it starts.
      xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q '"desktop 2"' && answered=$((answered + 1))
      [ "$answered" -ge 2 ] && return 0
    else
      sleep 0.1
    fi
  done
  echo "FAIL: openbox did not start: $(tail -n 5 "$log")"
  exit 1
}
# Waits until window $1 is framed by the window manager and its place and size hold still, 5 s
# at most; returns 1, saying on stderr what it saw, when it is never framed.
wait_framed() {
  local id=$1 last="" now=""
  for _ in $(seq 1 50); do
    now=$(xwininfo -id "$id" | grep -E 'Absolute|Width|Height' | tr -d ' \n')$(xprop -id "$id" _NET_FRAME_EXTENTS)
    [ "$now" = "$last" ] && grep -q CARDINAL <<<"$now" && return 0
    last=$now
    sleep 0.1
  done
  grep -q CARDINAL <<<"$now" && return 0
  echo "window $id has no frame after 5 s: $now" >&2
  return 1
}

# Waits SECONDS at most for the machine window (a visible window called "Marovel") and sets
# wid. Without one it says why (the last lines of ERRLOG, the program's windows, and where the
# program $pid and openbox stand) and ends the test as failed.
wait_machine_window() {
  local seconds=$1 log=${2:-}
  wid=$(timeout "$seconds" xdotool search --sync --onlyvisible --name '^Marovel$' | head -n1) || true
  [ -n "$wid" ] && return 0
  echo "FAIL: no window called Marovel within $seconds s${log:+: $(tail -n 5 "$log")}"
  report_missing_window "$pid"
  exit 1
}

# Says why no window called Marovel was seen: the program's windows with their map state and what
# the window manager knows of them, and where openbox and the program stand (their stacks).
report_missing_window() {
  local program=$1 w
  echo "the program $(kill -0 "$program" 2>/dev/null && echo runs || echo ended)"
  for w in $(xdotool search --name Marovel 2>/dev/null); do
    echo "window $w: $(xwininfo -id "$w" | grep -E 'Map State|Absolute|Width|Height' | tr -s ' \n' ' ')"
    xprop -id "$w" WM_STATE _NET_WM_STATE _NET_FRAME_EXTENTS WM_NORMAL_HINTS 2>&1 | head -n 12
  done
  echo "client list: $(xprop -root _NET_CLIENT_LIST 2>&1)"
  if command -v gdb >/dev/null; then
    for w in ${wm:-} "$program"; do
      echo "--- stack of $(cat /proc/"$w"/comm 2>/dev/null) ($w), state $(awk '{print $3}' /proc/"$w"/stat 2>/dev/null)"
      timeout 60 gdb -q -batch -p "$w" -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(#|Thread)' | head -n 60
    done
  fi
}
stop_openbox() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  kill "$wm" 2>/dev/null || true
}
