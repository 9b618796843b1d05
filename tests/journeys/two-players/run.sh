#!/bin/bash
# Two copies of the game take turns on one server: each step is a run of one player's copy, in that player's own data
# folder, and the steps run in the order given.
set -eu
bin=$1
steps=$(dirname "$0")
work=$(mktemp -d)
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

mkdir "$work/server"
# The scripts win their holes sooner than a player could.
"$bin/pelmo-server" --port 0 --data-dir "$work/server" --instant-wins >"$work/server.log" 2>&1 &
server=$!
url=
for _ in $(seq 100); do
    url=$(grep -o 'http://[0-9.]*:[0-9]*' "$work/server.log" || true)
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { echo "the server did not start:"; cat "$work/server.log"; exit 1; }

for step in bob-1 ann-1 bob-2 ann-2 bob-3; do
    echo "== $step"
    "$bin/pelmo-drive" --no-gpu --server "$url" --data-dir "$work/${step%-*}" --script "$steps/$step.steps"
done
