#!/bin/bash
# Every shard of a counterpoint run through GNU parallel, then merged:
#
#   shards-parallel.sh MELODIES MIN_LENGTH SHARDS OUT [PARALLEL OPTIONS...]
#
# writes OUT/part-0 ... OUT/part-(SHARDS-1) and OUT/listings.txt. Without
# further options the shards run on this machine, one per CPU; with
# --sshlogin (-S) or --sshloginfile they run on other machines over ssh,
# which must see OUT and MELODIES at the same path (a shared file system)
# and have counterpoint-shard on their PATH:
#
#   shards-parallel.sh songs.txt 16 64 parts -S 8/node1,8/node2 --workdir .
#
# --joblog OUT/jobs.log records each shard's exit status; rerun the failed
# ones with --retry-failed, or all at once with --retries 3.
set -euo pipefail
melodies=$1 min_length=$2 shards=$3 out=$4
shift 4
seq 0 $((shards - 1)) |
  parallel --halt now,fail=1 --joblog "$out/jobs.log" "$@" \
    counterpoint-shard --melodies-file "$melodies" --min-length "$min_length" \
    --shard {}/"$shards" --threads 1 --out "$out/part-{}"
counterpoint-merge "$out"/part-* > "$out/listings.txt"
