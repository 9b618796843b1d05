#!/bin/sh
# Lets the monkey loose on the game: the full run under PELMO_LONG=1, otherwise the short slice. Each run takes a new
# seed and prints it; PELMO_MONKEY_SEED replays an earlier run.
#   monkey.sh PELMO_DRIVE COMMAND FULL SLICE
set -eu
drive=$1
command=$2
count=$3
[ "${PELMO_LONG:-0}" = 1 ] || count=$4
# The game takes the seed as a signed 32-bit number.
seed=${PELMO_MONKEY_SEED:-$(($(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % 2147483647 + 1))}
echo "== monkey from seed $seed (PELMO_MONKEY_SEED=$seed replays it)"
printf 'reach 30\n%s %s\n' "$command" "$count" | "$drive" --no-gpu --seed "$seed"
