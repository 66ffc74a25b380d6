#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a one-node Slurm on this computer (munged, slurmctld and slurmd from Debian's munge
# and slurm-wlm, as root, on private sockets, ports and folders), submits
# deploy/slurm/marovel-sim.sbatch with 4 shards and its merge job, waits, and compares the
# merged report, JSON and slump graph with those of one process playing the whole run. Stops
# every daemon it started, whatever happens. Usage: scripts/slurm-test.sh [build/bin/marovel-sim]
set -euo pipefail
cd "$(dirname "$0")/.."
sim=$(realpath "${1:-build/bin/marovel-sim}")
sbatch_file=$(realpath deploy/slurm/marovel-sim.sbatch)
if [ "$(id -u)" -ne 0 ]; then
    echo "slurm-test: skipped: it needs root to start munged, slurmctld and slurmd" >&2
    exit 0
fi
[ -x "$sim" ] || { echo "slurm-test: no marovel-sim at $sim" >&2; exit 2; }

start=$(date +%s)
work=$(mktemp -d /run/marovel-slurm-XXXXXX)
chmod 755 "$work"
pids=()
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 5))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
    return 1
}
fail() {
    echo "slurm-test: $*" >&2
    for log in "$work"/*.log "$work/run dir"/*.log; do [ -f "$log" ] && { echo "== $log" >&2; tail -n 20 "$log" >&2; }; done
    exit 1
}

# munge: its own key, socket and folders.
mkdir -p "$work/munge" && chmod 711 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
socket=$work/munge/munge.socket
munged --foreground --force --socket="$socket" --key-file="$work/munge/munge.key" \
    --pid-file="$work/munge/munged.pid" --log-file="$work/munged.log" \
    --seed-file="$work/munge/munged.seed" >"$work/munged.out" 2>&1 &
pids+=($!)
wait_for 10 test -S "$socket" || fail "munged did not start"

# Slurm: one node, this computer; ports away from a real cluster's 6817 and 6818.
node=$(hostname -s)
cpus=$(nproc)
mkdir -p "$work/state" "$work/spool" "$work/run"
cat >"$work/slurm.conf" <<CONF
ClusterName=marovel-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=16817
SlurmdPort=16818
SlurmUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
SchedulerType=sched/builtin
MinJobAge=300
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf
slurmctld -D -i -f "$SLURM_CONF" >"$work/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" >"$work/slurmd.out" 2>&1 &
pids+=($!)
wait_for 30 bash -c "sinfo -h -n $node -o %t | grep -Eq '^(idle|mix|alloc)'" ||
    fail "the node did not come up: $(sinfo -h -o '%t %E' 2>&1)"

# The run: 4 shards and the merge, then the same run in one process. The options go as
# arguments, word for word; the output folder has a space in its name.
args=(--games 3000 --machines 6 --seed 20261213 --session 100)
run="$work/run dir"
export MAROVEL_SIM=$sim MAROVEL_SHARDS=4 MAROVEL_OUT=$run MAROVEL_TIME=00:10:00
cd "$work"
read -r array merge < <("$sbatch_file" submit "${args[@]}") || fail "sbatch refused the jobs"
echo "slurm-test: array job $array, merge job $merge"
wait_for 120 bash -c "[ -z \"\$(squeue -h -j $array,$merge 2>/dev/null)\" ]" ||
    fail "the jobs did not end within 120 s: $(squeue 2>&1)"
[ -s "$run/report.txt" ] || fail "the merge job wrote no report"
"$sim" "${args[@]}" --plot "$work/whole.svg" >"$work/whole.txt"
"$sim" "${args[@]}" --json >"$work/whole.json"
for f in 1 2 3 4; do [ -s "$run/shard-$f.json" ] || fail "shard $f/4 saved no state"; done
cmp -s "$work/whole.txt" "$run/report.txt" || fail "the merged report differs: $(diff "$work/whole.txt" "$run/report.txt" | head)"
cmp -s "$work/whole.json" "$run/report.json" || fail "the merged JSON differs"
cmp -s "$work/whole.svg" "$run/slump.svg" || fail "the merged slump graph differs"
# A merge that fails (a shard's state gone) leaves no report under the run's names, the earlier
# ones kept beside them as they were, and no temporary.
mv "$run/shard-4.json" "$work/shard-4.json"
if "$sbatch_file" merge 2>"$work/merge-fail.txt"; then fail "the merge without shard 4/4 succeeded"; fi
[ ! -e "$run/report.txt" ] && [ ! -e "$run/report.json" ] || fail "a failed merge left a report as if new"
cmp -s "$work/whole.txt" "$run/report.txt.earlier" || fail "a failed merge lost the earlier report.txt"
cmp -s "$work/whole.json" "$run/report.json.earlier" || fail "a failed merge lost the earlier report.json"
ls -A "$run" | grep -q '^\.report' && fail "a failed merge left $(ls -A "$run" | grep '^\.report')"
echo "slurm-test: 4 shards on Slurm merged equal the single run (report, JSON, plot) in $(($(date +%s) - start)) s"
