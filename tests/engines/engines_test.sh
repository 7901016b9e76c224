#!/bin/bash
# The shard recipes of docs/recipes run for real by the engines they are
# written for, their merged listings compared with one process's:
#
#   engines_test.sh parallel PROGRAM_DIR SHARD_DIR RECIPES_DIR
#   engines_test.sh slurm PROGRAM_DIR SHARD_DIR RECIPES_DIR
#
# parallel: GNU parallel on this machine, then over "ssh" to two hosts (a
# stand-in for ssh runs each command here, as a host sharing this file
# system would). slurm: a single-node cluster of its own, as root, with
# munged, slurmctld and slurmd started on a configuration in a scratch
# folder (ports the system has free) and stopped afterwards by their
# process ids, whatever happens; the recipe runs as a job array. Exits 77
# (skipped) where the engine is not installed, or for slurm when not root.
set -euo pipefail
engine=$1 program_dir=$2 shard_dir=$3 recipes=$4
export PATH="$shard_dir:$program_dir:$PATH"

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "engines_test ($engine): $*" >&2; exit 1; }

scratch="$(mktemp -d)"
daemons=()
cleanup() {
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
cd "$scratch"

# Thirty tonal melodies of 16 to 60 notes, mostly steps, and a copy of one a
# third higher; the listings at minimum length 10 run to a few hundred
# kilobytes.
python3 - > melodies.txt <<'PYTHON'
import random
rng = random.Random(7)
scale = [0, 2, 4, 5, 7, 9, 11]
melodies = []
for m in range(30):
    degree, melody = 7, []
    for _ in range(rng.randint(16, 60)):
        melody.append(48 + 12 * (degree // 7) + scale[degree % 7])
        degree = min(20, max(0, degree + rng.choice([-2, -1, -1, 0, 1, 1, 2])))
    melodies.append(melody)
melodies.append([p + 4 for p in melodies[3]])
print("[" + ",".join("[" + ",".join(map(str, m)) + "]" for m in melodies) + "]")
PYTHON
min_length=10
printf '%s\n%s\nk' "$(cat melodies.txt)" "$min_length" | counterpoint --threads 1 | sed -n '6p;8p' > expected.txt
[ "$(wc -c < expected.txt)" -gt 10000 ] || fail "the listings of one process are too short to compare"

same_as_expected() {
  cmp -s "$1" expected.txt || fail "$2: the merged listings differ from one process's"
  echo "$2: the merged listings are one process's"
}

run_parallel() {
  command -v parallel >/dev/null || skip "GNU parallel is not installed"
  # A home of its own keeps parallel's files out of the user's; a shell is
  # named for the jobs over ssh, as a login has one. CI may set neither.
  export HOME="$scratch/home" SHELL="${SHELL:-/bin/sh}"
  mkdir "$HOME"
  mkdir local
  "$recipes/shards-parallel.sh" "$scratch/melodies.txt" "$min_length" 5 local >/dev/null
  same_as_expected local/listings.txt "GNU parallel on this machine"

  # parallel runs "ssh [options] HOST -- COMMAND"; the stand-in runs the
  # command here, starting in the home folder with a login shell named, as a
  # login over ssh does (parallel names a working folder beneath the home
  # folder relative to it, and runs each job in $SHELL).
  cat > ssh-here <<'SSH'
#!/bin/sh
while [ $# -gt 0 ]; do case "$1" in -l|-p|-o|-i) shift 2 ;; -*) shift ;; *) break ;; esac; done
shift
[ "${1:-}" = "--" ] && shift
cd "$HOME" || exit 255
exec sh -c "$*"
SSH
  chmod +x ssh-here
  mkdir remote
  "$recipes/shards-parallel.sh" "$scratch/melodies.txt" "$min_length" 7 remote \
    -S 2/alpha,2/beta --ssh "$scratch/ssh-here" --workdir . >/dev/null
  same_as_expected remote/listings.txt "GNU parallel over ssh"
  [ "$(cut -f2 remote/jobs.log | sort -u | tr '\n' ' ')" = "Host alpha beta " ] ||
    fail "the shards did not run on both hosts: $(cut -f2 remote/jobs.log | tr '\n' ' ')"
}

# Two ports free now on this machine.
free_ports() {
  python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets: s.bind(("", 0))
print(*[s.getsockname()[1] for s in sockets])'
}

run_slurm() {
  [ "$(id -u)" -eq 0 ] || skip "a cluster of its own needs root"
  for daemon in munged slurmctld slurmd sbatch sinfo; do
    command -v "$daemon" >/dev/null || skip "$daemon is not installed"
  done
  chmod 755 "$scratch"
  mkdir -m 755 munge
  mkdir state spool log parts
  head -c 1024 /dev/urandom > munge/munge.key
  chmod 400 munge/munge.key
  munged --foreground --key-file="$scratch/munge/munge.key" --socket="$scratch/munge/munge.socket" \
    --pid-file="$scratch/munge/munged.pid" --log-file="$scratch/munge/munged.log" \
    --seed-file="$scratch/munge/munged.seed" >log/munged.out 2>&1 &
  daemons+=($!)

  local host ports
  host="$(hostname -s)"
  read -r -a ports < <(free_ports)
  cat > slurm.conf <<CONF
ClusterName=counterpointtest
SlurmctldHost=$host
SlurmUser=root
SlurmctldPort=${ports[0]}
SlurmdPort=${ports[1]}
AuthType=auth/munge
AuthInfo=socket=$scratch/munge/munge.socket
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/log/slurmctld.log
SlurmdLogFile=$scratch/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
NodeName=$host CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$scratch/slurm.conf"
  for _ in $(seq 100); do [ -S munge/munge.socket ] && break; sleep 0.1; done
  slurmctld -D -f "$SLURM_CONF" >log/slurmctld.out 2>&1 &
  daemons+=($!)
  slurmd -D -f "$SLURM_CONF" >log/slurmd.out 2>&1 &
  daemons+=($!)
  local state=""
  for _ in $(seq 120); do
    state="$(sinfo -h -o %T 2>/dev/null || true)"
    [ "$state" = idle ] && break
    sleep 0.5
  done
  [ "$state" = idle ] || fail "the node did not come up ($state): $(tail -5 log/slurmctld.log log/slurmd.log)"

  SHARDS=4 MELODIES="$scratch/melodies.txt" MIN_LENGTH="$min_length" OUT="$scratch/parts" \
    timeout 300 sbatch --wait --array=0-3 --export=ALL "$recipes/shards.sbatch" >/dev/null ||
    fail "the job array failed: $(cat counterpoint-shard-*.log 2>/dev/null)"
  counterpoint-merge parts/part-* > merged.txt
  same_as_expected merged.txt "a Slurm job array"
}

case "$engine" in
  parallel) run_parallel ;;
  slurm) run_slurm ;;
  *) fail "no engine $engine" ;;
esac
