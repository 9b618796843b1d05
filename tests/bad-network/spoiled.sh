# What the runs of the monkey behind a spoiling server share: sourced, not run, with `bin` set and the options of
# pelmo-faults as its arguments. It starts the game's own server and pelmo-faults before it, both ended with the
# script, and leaves `url` (the sound server), `spoiled` (the spoiling one), `seed`, `frames`, `work`, `drive` and
# `reachAndLogIn`.
# The monkey plays 3000 frames, or a million under PELMO_LONG=1, as its own full run does, or the script's second
# argument. PELMO_FAULT_SEED replays an earlier run.
if [ "${PELMO_LONG:-0}" = 1 ]; then frames=1000000; else frames=3000; fi
frames=${FRAMES:-$frames}
seed=${PELMO_FAULT_SEED:-$(($(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % 2147483647 + 1))}
work=$(mktemp -d)
server=
proxy=

# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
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
"$bin/pelmo-faults" --server "$url" --seed "$seed" --rate 0 "$@" >"$work/faults.log" 2>&1 &
proxy=$!
spoiled=$(listening "$work/faults.log")

drive() {
    local target=$1 script=$2
    if ! "$bin/pelmo-drive" --no-gpu --seed "$seed" --server "$target" --data-dir "$work/game" --script "$script"; then
        keep=1
        exit 1
    fi
}

# The player comes to the map of hole 30 through the sound server, and logs in, which brings friends, gifts and mail.
reachAndLogIn() {
    { printf 'reach 30\nclose-dialogs\n' && logInSteps && echo close-dialogs; } >"$work/reach.steps"
    drive "$url" "$work/reach.steps"
}
