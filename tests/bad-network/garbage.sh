#!/bin/bash
# The game behind a server that now and then answers garbage with a status of 200, as a captive portal or a broken
# proxy does: a web page, random bytes or nothing in place of a reply. The monkey plays, from the map and in holes,
# and the run fails on an uncaught error or on a screen that cannot be left: every wait must end in something the
# player can close.
#   garbage.sh BIN_DIR [FRAMES]
# The monkey plays 3000 frames, or 100000 under PELMO_LONG=1. PELMO_FAULT_SEED replays an earlier run.
set -eu
bin=$1
if [ "${PELMO_LONG:-0}" = 1 ]; then frames=100000; else frames=3000; fi
frames=${2:-$frames}
seed=${PELMO_FAULT_SEED:-$(($(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % 2147483647 + 1))}
share=${PELMO_GARBAGE_SHARE:-0.3}
work=$(mktemp -d)
server=
proxy=

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
finish() {
    stop "$proxy"
    stop "$server"
    if [ "${keep:-0}" = 1 ]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT

# The server keeps its data where the monkey, which opens the prize wheel by giving spins, looks for it.
mkdir -p "$work/game/server"
"$bin/pelmo-server" --port 0 --data-dir "$work/game/server" >"$work/server.log" 2>&1 &
server=$!
url=$(listening "$work/server.log")
"$bin/pelmo-faults" --server "$url" --seed "$seed" --rate 0 --garbage "$share" >"$work/faults.log" 2>&1 &
proxy=$!
spoiled=$(listening "$work/faults.log")
echo "== garbage from seed $seed (PELMO_FAULT_SEED=$seed replays it)"

drive() {
    local target=$1 script=$2
    if ! "$bin/pelmo-drive" --no-gpu --seed "$seed" --server "$target" --data-dir "$work/game" --script "$script"; then
        keep=1
        exit 1
    fi
}

# The player comes to the map through the sound server, with an account there.
cat >"$work/reach.steps" <<'STEPS'
reach 30
close-dialogs
STEPS
drive "$url" "$work/reach.steps"

# Then the game starts again behind the spoiling server, and the monkey plays. The game tells of the replies that it
# cannot read, and of pictures and products that garbage left it without.
cat >"$work/monkey.steps" <<STEPS
allow "Exception in post complete"
allow "MessageHandlingError"
allow "Unknown Error Code from Server"
allow "Error loading http"
allow "Left out of the store"
wait 15
close-dialogs
monkey $frames
STEPS
drive "$spoiled" "$work/monkey.steps"
echo "$(grep -c '^#' "$work/faults.log") exchanges, $(grep -c 'garbage$' "$work/faults.log") of them garbage"
