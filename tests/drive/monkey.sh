#!/bin/sh
# Lets the monkey loose on the game: the full run under PELMO_LONG=1, otherwise the short slice.
#   monkey.sh PELMO_DRIVE COMMAND FULL SLICE SEED
set -eu
drive=$1
command=$2
count=$3
[ "${PELMO_LONG:-0}" = 1 ] || count=$4
printf 'reach 30\n%s %s\n' "$command" "$count" | "$drive" --no-gpu --seed "$5"
