#!/bin/bash
# One data folder, two servers: the game keeps the game of the server that it first signed in to. Started against
# another server, it takes no session there and says why, once, and the tokens that it shows stay its own; started
# against its own server again, behind another address too, it signs in and its balances are that server's.
#   two-servers.sh BIN_DIR
set -eu
bin=$1
work=$(mktemp -d)
own=
other=

# shellcheck source=../bad-network/common.sh
. "$(dirname "$0")/../bad-network/common.sh"
finish() {
    stop "$own"
    stop "$other"
    if [ "${keep:-0}" = 1 ]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT

mkdir -p "$work/game/server" "$work/other"
"$bin/pelmo-server" --port 0 --data-dir "$work/game/server" >"$work/own.log" 2>&1 &
own=$!
ownUrl=$(listening "$work/own.log")
"$bin/pelmo-server" --port 0 --data-dir "$work/other" >"$work/other.log" 2>&1 &
other=$!
otherUrl=$(listening "$work/other.log")

drive() { # URL NAME SCRIPT
    if ! printf '%b' "$3" | "$bin/pelmo-drive" --no-gpu --server "$1" --data-dir "$work/game" >"$work/$2.out" 2>&1; then
        echo "$2: $(grep -v '^ ' "$work/$2.out" | tail -5)"
        keep=1
        exit 1
    fi
}

drive "$ownUrl" first 'reach 12\ngive 1005 3\nclose-dialogs\nexpect-balances\nstate\n'
drive "$otherUrl" other 'allow "is not the one whose game this device keeps"\nwait 10\nwait-for "*does not hold the game kept on this computer*"\ntap OKAY\nwait-gone "*does not hold the game*"\nwatch "*does not hold the game*"\nwait 20\nunseen "*does not hold the game*"\nclose-dialogs\nstate\n'
before=$(grep '^state' "$work/first.out")
after=$(grep '^state' "$work/other.out")
if [ "$before" != "$after" ]; then
    echo "behind another server the player became another: $before, then $after"
    exit 1
fi
drive "$ownUrl" again 'wait 10\nclose-dialogs\nexpect-balances\nstate\n'
if [ "$(grep '^state' "$work/again.out")" != "$before" ]; then
    echo "back with its own server the player became another: $before, then $(grep '^state' "$work/again.out")"
    exit 1
fi
