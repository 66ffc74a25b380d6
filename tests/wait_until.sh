# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test scripts that wait for another program (POSIX sh):
#
#   . "$(dirname "$0")/../wait_until.sh"
#   wait_until SECONDS COMMAND...   until COMMAND succeeds, looked at every 0.1 s, SECONDS
#                                   (whole) at most: no fixed wait, what the test waits for is
#                                   seen; returns 1 when it never succeeded
#   ended PID                       the program PID has ended
#   interrupt SIGNAL PID            sends SIGNAL (TERM, INT ...) to PID and waits for it; sets
#                                   `status` to its exit status
wait_until() {
  _wait_tenths=$(($1 * 10))
  shift
  while ! "$@"; do
    _wait_tenths=$((_wait_tenths - 1))
    [ "$_wait_tenths" -gt 0 ] || return 1
    sleep 0.1
  done
}

ended() {
  ! kill -0 "$1" 2>/dev/null
}

interrupt() {
  kill -"$1" "$2"
  # shellcheck disable=SC2034 # the caller's
  status=0 && { wait "$2" || status=$?; }
}
