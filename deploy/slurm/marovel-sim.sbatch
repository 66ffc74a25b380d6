#!/bin/bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# marovel-sim on a Slurm cluster: an array job of shards and a merge job that waits for them.
#
#   deploy/slurm/marovel-sim.sbatch submit --games 10000000 --machines 64 --seed 42
#
# submits the array (one task per shard, each playing the machines m with m mod N = I - 1 and
# saving its state) and the merge job (afterok: only once every shard has succeeded), and
# prints the two job ids. The report lands in $MAROVEL_OUT/report.txt and report.json, the
# slump graph in slump.svg: exactly what one process playing all the machines would write.
# The run's options are the arguments after "submit", passed on to every shard word for word
# (a path with spaces stays one argument); --seed is needed, every shard draws from it.
# --threads N asks each shard's task for N CPUs (sbatch --cpus-per-task) and plays on them;
# --shard, --shards and --state are the script's own.
#
# A merge that fails (a shard's state missing or refused) leaves no report under the run's
# names: the reports of an earlier run there are moved to report.txt.earlier, report.json.earlier
# and slump.svg.earlier, so that nothing is lost and nothing old reads as the new run's.
#
# Settings, from the environment (sbatch passes it on to the jobs):
#   MAROVEL_SIM     the marovel-sim program (default: marovel-sim on the PATH)
#   MAROVEL_SHARDS  the number of shards (default 4)
#   MAROVEL_OUT     a folder all nodes see, for the states and the report (default ./marovel-sim-run)
#   MAROVEL_TIME    the time limit of each job, as sbatch --time takes it (default 24:00:00)
#SBATCH --job-name=marovel-sim
#SBATCH --cpus-per-task=1
#SBATCH --time=24:00:00
#SBATCH --output=marovel-sim-%A_%a.log
set -euo pipefail

sim=${MAROVEL_SIM:-marovel-sim}
out=${MAROVEL_OUT:-$PWD/marovel-sim-run}
limit=${MAROVEL_TIME:-24:00:00}
if [ -n "${MAROVEL_ARGS:-}" ]; then
    echo "$0: MAROVEL_ARGS is not read (it would split a quoted path); give the options after submit" >&2
    exit 2
fi

case "${1:-}" in
submit)
    shift
    shards=${MAROVEL_SHARDS:-4}
    cpus=1
    options=()
    while [ $# -gt 0 ]; do
        case "$1" in
        --threads) [ $# -ge 2 ] || { echo "$0: --threads needs a number" >&2; exit 2; }
            cpus=$2; shift 2 ;;
        --threads=*) cpus=${1#--threads=}; shift ;;
        --shard|--shard=*|--shards|--shards=*|--state|--state=*)
            echo "$0: ${1%%=*} is set for each shard by this script; leave it out of the options" >&2
            exit 2 ;;
        *) options+=("$1"); shift ;;
        esac
    done
    case "$cpus" in
    '' | *[!0-9]* | 0) echo "$0: --threads needs a whole number from 1 on, not \"$cpus\"" >&2; exit 2 ;;
    esac
    mkdir -p "$out"
    export MAROVEL_SIM="$sim" MAROVEL_OUT="$out"
    array=$(sbatch --parsable --time="$limit" --array="1-$shards" --cpus-per-task="$cpus" \
        --output="$out/shard-%a.log" "$0" shard "${options[@]}")
    array=${array%%;*}
    merge=$(sbatch --parsable --time="$limit" --dependency="afterok:$array" \
        --kill-on-invalid-dep=yes --job-name=marovel-sim-merge --output="$out/merge.log" \
        "$0" merge)
    echo "$array ${merge%%;*}"
    ;;
merge)
    # Every shard's state: merge names a missing or doubled shard and refuses to go on. Each
    # report is written beside its name and renamed into place once its merge has succeeded.
    text=$(mktemp "$out/.report.txt.tmp-XXXXXX")
    json=$(mktemp "$out/.report.json.tmp-XXXXXX")
    trap 'rm -f "$text" "$json"' EXIT
    if ! "$sim" merge "$out"/shard-*.json --plot "$out/slump.svg" >"$text" ||
        ! "$sim" merge "$out"/shard-*.json --json >"$json"; then
        for f in report.txt report.json slump.svg; do
            if [ -e "$out/$f" ]; then mv -f "$out/$f" "$out/$f.earlier"; fi
        done
        echo "$0: the merge failed; no report of this run (earlier ones moved to *.earlier)" >&2
        exit 1
    fi
    chmod 644 "$text" "$json"
    mv -f "$text" "$out/report.txt"
    mv -f "$json" "$out/report.json"
    ;;
shard)
    # One task of the array: SLURM_ARRAY_TASK_ID, _MIN and _COUNT say which shard.
    shift
    : "${SLURM_ARRAY_TASK_ID:?submit with: $0 submit OPTIONS}"
    "$sim" "$@" --shard auto --threads "${SLURM_CPUS_PER_TASK:-1}" \
        --state "$out/shard-$SLURM_ARRAY_TASK_ID.json" >"$out/shard-$SLURM_ARRAY_TASK_ID.txt"
    ;;
*)
    echo "usage: $0 submit OPTIONS (the array and its merge job)" >&2
    exit 2
    ;;
esac
