#!/bin/bash
# Holes played through a network that drops, repeats, cuts and delays a fifth of what passes, while the server is
# restarted on the way. Then the network heals, the game syncs, and its record must agree with the server's.
#   run.sh BIN_DIR
# PELMO_LONG=1 plays 100 holes, otherwise a short slice. PELMO_FAULT_SEED replays the faults of an earlier run.
set -eu
bin=$1
if [ "${PELMO_LONG:-0}" = 1 ]; then holes=100; legs=4; else holes=6; legs=2; fi
first=30
# The game takes the same seed, which must fit a signed 32-bit number.
seed=${PELMO_FAULT_SEED:-$(($(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % 2147483647 + 1))}
work=$(mktemp -d)
proxy=
restarter=

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
# The server may be restarted from a background job, so its process id is kept in a file.
stop_server() {
    [ -s "$work/server.pid" ] || return 0
    local pid
    pid=$(cat "$work/server.pid")
    kill "$pid" 2>/dev/null || true
    # A child of this shell is reaped here; one that a background job started is reaped by others.
    wait "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        case $(ps -o stat= -p "$pid" 2>/dev/null) in "" | Z*) break ;; esac
        sleep 0.1
    done
    : >"$work/server.pid"
}
finish() {
    stop "$restarter"
    stop "$proxy"
    stop_server
    if [ "${keep:-0}" = 1 ]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT

port=0
# The scripts win their holes sooner than a player could.
start_server() {
    "$bin/pelmo-server" --port "$port" --data-dir "$work/server" --instant-wins >>"$work/server.log" 2>&1 &
    echo $! >"$work/server.pid"
    url=$(listening "$work/server.log")
    port=${url##*:}
}
restart_server() {
    stop_server
    : >"$work/server.log"
    start_server
    echo "== the server restarted"
}
# Waits until the game has started one more hole through the faults than the count given, or for a minute at most.
hole_started() {
    for _ in $(seq 6000); do
        [ "$(grep -c 'GameStart' "$work/faults.log")" -le "$1" ] || return 0
        sleep 0.01
    done
}

mkdir "$work/server"
start_server
"$bin/pelmo-faults" --server "$url" --seed "$seed" >"$work/faults.log" 2>&1 &
proxy=$!
faulty=$(listening "$work/faults.log")
echo "== faults from seed $seed (PELMO_FAULT_SEED=$seed replays them)"

# What the game says when the network fails it, as it should. A pack whose report the network lost stays owned at the
# store, which refuses to sell it again until the game has reported it; the next purchase of it does that.
cat >"$work/allowed" <<'STEPS'
allow "Post error"
allow "Timeout waiting for server response"
allow "Exception in post complete"
allow "error sync'ing offline play"
allow "will retry"
allow "EndGameReply error"
allow "IOError waiting for"
allow "Unknown Error Code from Server: 100"
allow "Error loading http"
allow "the content is not an image"
allow "ERROR on GetVideoReward"
allow "reason:The item is already owned"
STEPS

drive() {
    local target=$1 script=$2
    if ! "$bin/pelmo-drive" --no-gpu --seed "$seed" --server "$target" --data-dir "$work/game" --script "$script"; then
        keep=1
        echo "== the faults of this run:"
        tail -n 60 "$work/faults.log"
        exit 1
    fi
}

# The player comes as far as the first hole while the network is sound, and logs in, which makes the server's gophers
# friends who send and ask for lives.
printf 'reach %d\nclose-dialogs\n' "$first" >"$work/reach.steps"
{ logInSteps && echo close-dialogs; } >>"$work/reach.steps"
# The server runs apart, so it is given the key that signs this device's receipts, which the device would make.
mkdir -p "$work/game/billing" "$work/server/receipt-keys"
od -An -N32 -tx1 /dev/urandom | tr -d ' \n' >"$work/game/billing/key"
cp "$work/game/billing/key" "$work/server/receipt-keys/game"
drive "$url" "$work/reach.steps"

per_leg=$(((holes + legs - 1) / legs))
hole=$first
last=$((first + holes - 1))
for leg in $(seq "$legs"); do
    script="$work/leg-$leg.steps"
    cp "$work/allowed" "$script"
    # The game starts again from its own record; "reach" would make one up.
    printf 'wait 15\nclose-dialogs\n' >>"$script"
    for _ in $(seq "$per_leg"); do
        [ "$hole" -le "$last" ] || break
        # Lost holes cost lives, which tokens buy back now and then; a power-up is bought now and then, during a hole.
        # A hole that runs out of cards is given up.
        [ $(((hole - first) % 4)) != 3 ] || echo "buy lives-fill" >>"$script"
        printf 'hole %d\n' "$hole" >>"$script"
        [ $(((hole - first) % 8)) != 1 ] || printf 'play 3\nbuy shuffle\n' >>"$script"
        printf 'play\ngive-up\nwait 5\nclose-dialogs\n' >>"$script"
        hole=$((hole + 1))
    done
    # The prize wheel: a spin whose answer is lost is shown by the next, and the server grants each spin once.
    printf 'wait 5\nclose-dialogs\nuse-spins 3 %s\ntap backToGame\nwait 2\nclose-dialogs\n' "$work/server" >>"$script"
    # A pack of tokens bought with money, which the server must grant once, however its report fares.
    cat >>"$script" <<'STEPS'
pay-for tokenpack_c
wait 10
close-dialogs
STEPS
    # Videos watched to their end, each paid once. The day's views run out: two of tokens, one of stickers.
    case $leg in
    1) printf 'watch-video %s %s\n' hubTokens "$work/server" hubStickems "$work/server" >>"$script" ;;
    2) printf 'watch-video %s %s\n' hubTokens "$work/server" >>"$script" ;;
    esac
    printf 'close-dialogs\n' >>"$script"
    # Lives asked of the gophers, who give them at once, and taken once each.
    printf 'take-gifts %s\nclose-dialogs\n' "$work/server" >>"$script"
    # Whatever the server pushed on the way has come, however many of its answers were lost.
    printf 'expect-pushes %s\n' "$work/server" >>"$script"
    echo "== leg $leg"
    if [ "$leg" = 2 ]; then
        # This time the server goes down while the game plays, as the leg's first hole starts. The game's clock runs
        # far ahead of the wall's: a moment taken from the wall may find the game at the prize wheel instead, whose
        # turns, counted in the game's time, are all spent while the server is away for a quarter of a second.
        starts=$(grep -c 'GameStart' "$work/faults.log" || true)
        (hole_started "$starts" && restart_server >/dev/null) &
        restarter=$!
        drive "$faulty" "$script"
        wait "$restarter" || true
        restarter=
    else
        drive "$faulty" "$script"
        restart_server
    fi
done

# The network is sound again: what was left waiting goes up, then the game fetches the server's record anew. Its own
# record must agree before that, and after.
cat >"$work/sync.steps" <<STEPS
allow "error sync'ing offline play"
wait 15
close-dialogs
expect-results $work/server
expect-balances
expect-orders $legs $work/server
suspend
skip 600
resume
wait 20
close-dialogs
expect-results $work/server
expect-balances
STEPS
drive "$url" "$work/sync.steps"
echo "$(grep -c '^#' "$work/faults.log") exchanges, $(grep -c -v ': none, none' "$work/faults.log") of them spoiled"
