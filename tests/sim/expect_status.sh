#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# expect_status.sh STATUS COMMAND...: runs the command and passes when it exits with STATUS.
expected=$1
shift
"$@" >/dev/null
status=$?
if [ "$status" -ne "$expected" ]; then
    echo "expected exit status $expected, got $status: $*" >&2
    exit 1
fi
