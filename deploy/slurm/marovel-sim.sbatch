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
    mkdir -p "$out"
    export MAROVEL_SIM="$sim" MAROVEL_OUT="$out"
    array=$(sbatch --parsable --time="$limit" --array="1-$shards" --output="$out/shard-%a.log" \
        "$0" shard "$@")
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
    "$sim" merge "$out"/shard-*.json --plot "$out/slump.svg" >"$text"
    "$sim" merge "$out"/shard-*.json --json >"$json"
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
