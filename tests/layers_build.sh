#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The include roots the build gives each library: a header of a library it does not link (a
# floor above, or the window from the simulator) is not found with its flags, so such an
# include stops the build; its own headers and those of the floors below are found.
# usage: layers_build.sh COMPILER ROOTS_FILE
# ROOTS_FILE: one line per library, "target dir;dir;...", its include directories as the build
# gives them; a library not built (the window's, without it) is not there and its lines are
# passed by.
cxx=$1
roots=$2
status=0
grep -q "^marovel_io " "$roots" || { echo "FAIL: $roots names no library"; exit 1; }
# expect found|refused TARGET HEADER
expect() {
    line=$(grep "^$2 " "$roots") || return 0
    flags=$(echo "${line#* }" | tr ';' '\n' | sed '/^$/d; s/^/-I/')
    # shellcheck disable=SC2086 # one flag per directory
    if printf '#if !__has_include("%s")\n#error not found\n#endif\n' "$3" |
        "$cxx" -std=c++20 -fsyntax-only -x c++ $flags - 2> /dev/null; then
        got=found
    else
        got=refused
    fi
    if [ "$got" != "$1" ]; then
        echo "FAIL: $2 including $3: $got, not $1"
        status=1
    fi
}
expect refused marovel_io rules/rules.h
expect refused marovel_rules machine/machine.h
expect refused marovel_rules io/whole_file.h
expect refused marovel_machine history/store.h
expect refused marovel_machine io/wall_clock.h
expect refused marovel_history view/scene.h
expect refused marovel_history sim/output/output.h
expect refused marovel_sim_stats sim/run/shard.h
expect refused marovel_sim_stats history/store.h
expect refused marovel_sim_run sim/output/report.h
expect refused marovel_sim_output sim/cli/options.h
expect refused marovel_sim_cli view/scene.h
expect refused marovel_view sim/stats/summary.h
expect refused marovel_view app/session.h
expect refused marovel_desktop view/scene.h
expect found marovel_io io/whole_file.h
expect found marovel_rules rules/law/session_law.h
expect found marovel_machine rules/rules.h
expect found marovel_history machine/game_record.h
expect found marovel_history io/wall_clock.h
expect found marovel_sim_stats rules/theory.h
expect found marovel_sim_output sim/run/shard.h
expect found marovel_sim_cli history/store.h
expect found marovel_view history/store.h
expect found marovel_app view/machine_window.h
expect found marovel_app desktop/integration.h
exit $status
