#!/bin/sh
# Tries scripts/balance-slurm.sbatch on a Slurm of one node made here and now from Debian's
# slurm-wlm and munge packages: a private munge daemon, controller and node daemon, their state
# and logs in a scratch folder, on ports of their own (16817, 16818), all stopped at the end. A
# small study runs as a job array of SHARDS tasks, the merge as a job that waits for them, and
# the merged report must match the same study run on this machine byte for byte.
#
#   scripts/balance-slurm-local.sh [PROGRAM] [SHARDS]
#
# Runs as root (the node daemon starts the jobs, munge reads /etc/munge/munge.key).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-build/dev/tarnhollow}")
shards=${2:-3}
for tool in munged slurmctld slurmd sbatch squeue; do
    command -v "$tool" >/dev/null || { echo "balance-slurm-local: $tool is missing (apt-get install slurm-wlm munge)" >&2; exit 2; }
done
scratch=$(mktemp -d /tmp/balance-slurm-XXXXXX)
node=$(hostname -s)
pids=""
stop() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap stop EXIT INT TERM
mkdir -p "$scratch/state" "$scratch/spool" "$scratch/study"

munged --foreground --force --socket="$scratch/munge.socket" --key-file=/etc/munge/munge.key \
    --log-file="$scratch/munged.log" --pid-file="$scratch/munged.pid" --seed-file="$scratch/munged.seed" \
    2>>"$scratch/munged.log" &
pids="$pids $!"
cat >"$scratch/slurm.conf" <<CONF
ClusterName=study
SlurmctldHost=$node
SlurmctldPort=16817
SlurmdPort=16818
AuthType=auth/munge
AuthInfo=socket=$scratch/munge.socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
NodeName=$node CPUs=$shards State=UNKNOWN
PartitionName=study Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$scratch/slurm.conf"
sleep 1
slurmctld -D -f "$SLURM_CONF" >"$scratch/slurmctld.out" 2>&1 &
pids="$pids $!"
slurmd -D -f "$SLURM_CONF" >"$scratch/slurmd.out" 2>&1 &
pids="$pids $!"
for _ in $(seq 1 30); do
    sinfo -h -o %t 2>/dev/null | grep -q idle && break
    sleep 1
done
sinfo -h -o %t | grep -q idle || { echo "balance-slurm-local: the node never came up" >&2; cat "$scratch/slurmd.out" >&2; exit 1; }

players=12 levels=2 seed=5
array=$(TARNHOLLOW="$program" sbatch --parsable --array=0-$((shards - 1)) --chdir="$scratch" \
    -o "$scratch/task-%a.out" "$here/balance-slurm.sbatch" "$scratch/study" "$players" "$levels" "$seed")
sbatch --parsable --dependency=afterok:"$array" --chdir="$scratch" -o "$scratch/merge.out" \
    --wrap "'$program' --merge $scratch/study/shard-* --out '$scratch/study/report'" >/dev/null
for _ in $(seq 1 120); do
    [ -z "$(squeue -h)" ] && break
    sleep 1
done
"$program" --balance "$players" --levels "$levels" --seed "$seed" --out "$scratch/whole" 2>/dev/null
for file in levels.csv summary.csv bands.csv coins.csv weapons.csv players.csv study.txt; do
    if ! cmp -s "$scratch/study/report/$file" "$scratch/whole/$file"; then
        echo "balance-slurm-local: the merged $file differs from the one-machine study's" >&2
        cat "$scratch"/task-*.out "$scratch/merge.out" >&2 2>/dev/null || true
        exit 1
    fi
done
echo "balance-slurm-local: $shards array tasks merged into the one-machine study's report, byte for byte"
