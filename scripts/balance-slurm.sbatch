#!/bin/sh
# One shard of a balancing study as a task of a Slurm job array (docs/balancing.md):
#
#   sbatch --array=0-15 --cpus-per-task=8 scripts/balance-slurm.sbatch OUT PLAYERS LEVELS SEED [FLAG...]
#   sbatch --dependency=afterok:JOB --wrap 'tarnhollow --merge OUT/shard-* --out OUT/report'
#
# Task I of an array of N tasks (numbered from 0) plays shard I/N into OUT/shard-I, with one
# worker per core Slurm gave it. FLAGs go to the game as they stand (for example --game-data DIR);
# TARNHOLLOW names the program when it is not on the PATH.
#SBATCH --job-name=balance
#SBATCH --cpus-per-task=1
set -eu
if [ $# -lt 4 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ] || [ -z "${SLURM_ARRAY_TASK_COUNT:-}" ]; then
    echo "usage: sbatch --array=0-N scripts/balance-slurm.sbatch OUT PLAYERS LEVELS SEED [FLAG...]" >&2
    exit 2
fi
out=$1 players=$2 levels=$3 seed=$4
shift 4
mkdir -p "$out"
exec "${TARNHOLLOW:-tarnhollow}" "$@" --balance "$players" --levels "$levels" --seed "$seed" \
    --jobs "${SLURM_CPUS_PER_TASK:-1}" --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
    --out "$out/shard-$SLURM_ARRAY_TASK_ID"
