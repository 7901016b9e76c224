#!/bin/bash
# One shard of a counterpoint run per task of a Slurm job array. Submit it
# with as many tasks as shards, the settings in the environment:
#
#   SHARDS=8 MELODIES=songs.txt MIN_LENGTH=16 OUT=parts \
#     sbatch --array=0-7 --export=ALL shards.sbatch
#
# Each task writes OUT/part-I of SHARDS, then, once the array has ended:
#
#   counterpoint-merge parts/part-* > listings.txt
#
# A task that fails leaves no fragment; resubmit it alone with
# --array=I. Each task works on the CPUs Slurm gives it.
#SBATCH --job-name=counterpoint-shards
#SBATCH --cpus-per-task=1
#SBATCH --output=counterpoint-shard-%A_%a.log
set -euo pipefail
counterpoint-shard --melodies-file "$MELODIES" --min-length "$MIN_LENGTH" \
  --shard "$SLURM_ARRAY_TASK_ID/$SHARDS" --threads "${SLURM_CPUS_PER_TASK:-1}" \
  --out "$OUT/part-$SLURM_ARRAY_TASK_ID"
