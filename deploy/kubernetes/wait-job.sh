#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Waits until a Kubernetes Job has completed or failed, whichever comes first (kubectl wait
# alone waits for one condition and, for a Job that fails, would wait out its whole timeout).
# Exit 0 when it completed, 1 when it failed or the time ran out.
#
#   deploy/kubernetes/wait-job.sh JOB [TIMEOUT]        (TIMEOUT as kubectl takes it, default 24h)
set -u
job=${1:?usage: wait-job.sh JOB [TIMEOUT]}
timeout=${2:-24h}
kubectl wait --for=condition=complete --timeout="$timeout" "job/$job" >/dev/null 2>&1 &
complete=$!
kubectl wait --for=condition=failed --timeout="$timeout" "job/$job" >/dev/null 2>&1 &
failed=$!
while kill -0 $complete 2>/dev/null && kill -0 $failed 2>/dev/null; do sleep 5; done
kill $complete $failed 2>/dev/null
if [ "$(kubectl get "job/$job" -o 'jsonpath={.status.conditions[?(@.type=="Complete")].status}')" = True ]; then
    echo "job/$job completed"
    exit 0
fi
echo "job/$job failed or did not finish within $timeout: kubectl describe job/$job" >&2
exit 1
