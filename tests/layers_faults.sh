#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# layers.sh on small trees of one file each: every include that goes up a floor or across from
# the window to the simulator is refused, and the includes the floors rest on pass.
# usage: layers_faults.sh LAYERS_SH
layers=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
status=0
# expect STATUS FILE INCLUDE
expect() {
    rm -rf "${tree:?}"/*
    mkdir -p "$tree/$(dirname "$2")"
    printf '#include %s\n' "$3" > "$tree/$2"
    sh "$layers" "$tree" > /dev/null
    got=$?
    if [ "$got" -ne "$1" ]; then
        echo "FAIL: $2 including $3 gave $got, not $1"
        status=1
    fi
}
expect 1 view/window.cpp '"sim/stats/summary.h"'
expect 1 view/counter/counter_text.cpp '"sim/stats/theory.h"'
expect 1 app/main.cpp '"sim/run/simulation.h"'
expect 1 sim/stats/figures.cpp '"view/layout.h"'
expect 1 sim/output/report.cpp '"view/counter/chance_band.h"'
expect 1 sim/stats/figures.cpp '"sim/run/shard.h"'
expect 1 machine/spin_cycle.cpp '"history/store.h"'
expect 1 machine/timer_service.cpp '"io/wall_clock.h"'
expect 1 view/scene.cpp '"desktop/integration.h"'
expect 1 machine/play/lookahead.cpp '"view/scene.h"'
expect 1 rules/theory.cpp '"machine/machine.h"'
expect 1 rules/rules.h '<QString>'
expect 1 history/store.cpp '"view/settings.h"'
expect 0 view/counter/counter_text.cpp '"rules/theory.h"'
expect 0 sim/stats/summary.cpp '"rules/theory.h"'
expect 0 machine/machine.h '"rules/rules.h"'
expect 0 app/session.cpp '"history/store.h"'
expect 0 sim/output/history_sink.cpp '"history/writer.h"'
exit $status
