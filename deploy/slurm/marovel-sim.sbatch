#!/bin/bash
# marovel-sim on a Slurm cluster: an array job of shards and a merge job that waits for them.
#
#   MAROVEL_ARGS="--games 10000000 --machines 64 --seed 42" deploy/slurm/marovel-sim.sbatch submit
#
# submits the array (one task per shard, each playing the machines m with m mod N = I - 1 and
# saving its state) and the merge job (afterok: only once every shard has succeeded), and
# prints the two job ids. The report lands in $MAROVEL_OUT/report.txt and report.json, the
# slump graph in slump.svg: exactly what one process playing all the machines would write.
#
# Settings, from the environment (sbatch passes it on to the jobs):
#   MAROVEL_SIM     the marovel-sim program (default: marovel-sim on the PATH)
#   MAROVEL_ARGS    the run's options; --seed is needed, every shard draws from it
#   MAROVEL_SHARDS  the number of shards (default 4)
#   MAROVEL_OUT     a folder all nodes see, for the states and the report (default ./marovel-sim-run)
#SBATCH --job-name=marovel-sim
#SBATCH --cpus-per-task=1
#SBATCH --output=marovel-sim-%A_%a.log
set -euo pipefail

sim=${MAROVEL_SIM:-marovel-sim}
out=${MAROVEL_OUT:-$PWD/marovel-sim-run}
read -r -a args <<<"${MAROVEL_ARGS:-}"

case "${1:-}" in
submit)
    shards=${MAROVEL_SHARDS:-4}
    mkdir -p "$out"
    export MAROVEL_SIM="$sim" MAROVEL_OUT="$out"
    array=$(sbatch --parsable --array="1-$shards" --output="$out/shard-%a.log" "$0")
    array=${array%%;*}
    merge=$(sbatch --parsable --dependency="afterok:$array" --kill-on-invalid-dep=yes \
        --job-name=marovel-sim-merge --output="$out/merge.log" "$0" merge)
    echo "$array ${merge%%;*}"
    ;;
merge)
    # Every shard's state: merge names a missing or doubled shard and refuses to go on.
    "$sim" merge "$out"/shard-*.json --plot "$out/slump.svg" >"$out/report.txt"
    "$sim" merge "$out"/shard-*.json --json >"$out/report.json"
    ;;
"")
    # One task of the array: SLURM_ARRAY_TASK_ID and SLURM_ARRAY_TASK_COUNT say which shard.
    : "${SLURM_ARRAY_TASK_ID:?submit with: $0 submit}"
    "$sim" "${args[@]}" --shard auto --threads "${SLURM_CPUS_PER_TASK:-1}" \
        --state "$out/shard-$SLURM_ARRAY_TASK_ID.json" >"$out/shard-$SLURM_ARRAY_TASK_ID.txt"
    ;;
*)
    echo "usage: $0 submit (the array and its merge job)" >&2
    exit 2
    ;;
esac
