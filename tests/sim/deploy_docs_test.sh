#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The deployment commands of the docs run as written: docs/SIMULATOR.md's Slurm submission
# (against an sbatch of this test's own that runs each job at once, in order, as Slurm would
# give it its variables), submit's --threads, a merge that fails, and the `cp` of the package
# into the image's build context that deploy/kubernetes/README.md and the Dockerfile give.
#
#   deploy_docs_test.sh SOURCE_DIR MAROVEL_SIM
set -euo pipefail
source=$(realpath "$1") sim=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# sbatch: [--parsable] [--array=1-N] [--cpus-per-task=C] [--dependency=...] [...] SCRIPT ARGS
mkdir "$work/bin"
cat >"$work/bin/sbatch" <<'FAKE'
#!/usr/bin/env bash
set -euo pipefail
array="" cpus=1
while [[ $# -gt 0 && $1 == --* ]]; do
    case "$1" in
    --array=*) array=${1#--array=} ;;
    --cpus-per-task=*) cpus=${1#--cpus-per-task=} ;;
    esac
    shift
done
script=$1
shift
echo "$cpus $*" >>"$MAROVEL_OUT/sbatch-calls"
if [ -n "$array" ]; then
    last=${array#1-}
    for i in $(seq 1 "$last"); do
        SLURM_ARRAY_TASK_ID=$i SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=$last \
            SLURM_CPUS_PER_TASK=$cpus "$script" "$@" >/dev/null
    done
fi
[ -n "$array" ] || "$script" "$@"
echo $((RANDOM + 1))
FAKE
chmod +x "$work/bin/sbatch"
export PATH="$work/bin:$(dirname "$sim"):$PATH"

# The docs' command, as written, from a folder where deploy/ is the project's.
line=$(grep -m1 'marovel-sim.sbatch submit' "$source/docs/SIMULATOR.md") ||
    fail "docs/SIMULATOR.md has no Slurm submission"
mkdir "$work/run" && ln -s "$source/deploy" "$work/run/deploy"
(cd "$work/run" && env MAROVEL_OUT="$work/run/out" bash -c "$line") >"$work/ids" 2>"$work/err" ||
    fail "the docs' command failed: $line: $(cat "$work/err")"
options=${line#*submit }
# shellcheck disable=SC2086
"$sim" $options >"$work/whole.txt"
cmp -s "$work/whole.txt" "$work/run/out/report.txt" ||
    fail "the docs' Slurm run differs from one process: $(diff "$work/whole.txt" "$work/run/out/report.txt" | head -5)"

# --threads among submit's options: every shard gets its CPUs and plays on them.
export MAROVEL_OUT="$work/threads" MAROVEL_SHARDS=2
"$source/deploy/slurm/marovel-sim.sbatch" submit --games 2000 --machines 4 --seed 5 --threads 2 \
    >/dev/null 2>"$work/err" || fail "--threads broke the shards: $(cat "$work/err")"
grep -q '^2 shard --games 2000 --machines 4 --seed 5$' "$MAROVEL_OUT/sbatch-calls" ||
    fail "--threads 2 did not become the tasks' CPUs: $(cat "$MAROVEL_OUT/sbatch-calls")"
"$sim" --games 2000 --machines 4 --seed 5 >"$work/whole.txt"
cmp -s "$work/whole.txt" "$MAROVEL_OUT/report.txt" || fail "the run with --threads differs"
for option in --shard --state --shards=2; do
    if "$source/deploy/slurm/marovel-sim.sbatch" submit --games 10 --seed 1 "$option" x \
        >/dev/null 2>"$work/err"; then fail "submit took $option"; fi
    grep -q "is set for each shard by this script" "$work/err" || fail "$option: $(cat "$work/err")"
done

# A merge that fails leaves no report under the run's names; the earlier ones are kept aside.
rm "$MAROVEL_OUT/shard-2.json"
if "$source/deploy/slurm/marovel-sim.sbatch" merge 2>"$work/err"; then fail "the merge without a shard succeeded"; fi
[ ! -e "$MAROVEL_OUT/report.txt" ] || fail "a failed merge left report.txt as if it were new"
cmp -s "$work/whole.txt" "$MAROVEL_OUT/report.txt.earlier" || fail "a failed merge lost the earlier report"
ls -A "$MAROVEL_OUT" | grep -q '^\.report' && fail "a failed merge left a temporary"

# The package into the image's build context: the README's and the Dockerfile's `cp`, as written.
for doc in deploy/kubernetes/README.md deploy/kubernetes/Dockerfile; do
    cp_line=$(grep -m1 -o 'mkdir -p ctx && cp .*ctx/' "$source/$doc") || fail "$doc has no cp of the package"
    ctx="$work/ctx-${doc//\//_}"
    mkdir -p "$ctx/build-package" && ln -s "$source/deploy" "$ctx/deploy"
    : >"$ctx/build-package/marovel_0.1_amd64.deb"
    (cd "$ctx" && bash -c "$cp_line") 2>"$work/err" || fail "$doc: $cp_line: $(cat "$work/err")"
    [ -f "$ctx/ctx/marovel_0.1_amd64.deb" ] && [ -f "$ctx/ctx/Dockerfile" ] || fail "$doc: the context lacks a file"
done
grep -q 'build-package/marovel_' "$source/scripts/container-test.sh" "$source/Makefile" ||
    fail "the package is no longer made in build-package/"
echo "ok: the deployment commands of the docs run as written"
