#!/bin/bash
# A win that the server refuses, as it refuses one that comes within seconds of the last, is shown as the hole stands:
# whether its answer comes before the result screen opens or while that screen celebrates, the screen ends showing no
# star, "NEW!" or score of it, the top bar the game's stars, lives and tokens, and the player is told why, in a message
# they close.
#   refused-win.sh BIN_DIR
set -eu
bin=$1
work=$(mktemp -d)
server=
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
finish() {
    stop "$server"
    if [ "${keep:-0}" = 1 ]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT

# It holds wins to the time that a hole takes: a second win straight after the first was not played.
"$bin/pelmo-server" --port 0 --data-dir "$work/server" >"$work/server.log" 2>&1 &
server=$!
url=$(listening "$work/server.log")

for when in before-the-screen while-it-celebrates; do
    echo "== the refusal comes $when"
    if [ "$when" = before-the-screen ]; then
        hold="wait 0"
        celebrated="wait 0"
        release="wait 0"
    else
        hold="hold GameEnd"
        celebrated="wait-for newStar"
        release="release"
    fi
    cat >"$work/$when.steps" <<STEPS
allow "EndGameReply error"
reach 21
hole 21
play
expect-hole won
close-dialogs
watch newStar
$hold
hole 22
play
expect-hole won
wait-for holeDialog
$celebrated
$release
wait-for "NOT COUNTED"
tap okay
wait-gone newStar
wait-gone earnedStar1
wait-for RETRY
expect-balances
STEPS
    if ! "$bin/pelmo-drive" --no-gpu --server "$url" --data-dir "$work/$when" --script "$work/$when.steps"; then
        keep=1
        exit 1
    fi
done
