#!/bin/bash
# The game behind a server that now and then answers garbage with a status of 200, as a captive portal or a broken
# proxy does: a web page, random bytes or nothing in place of a reply. The monkey plays, from the map and in holes,
# and the run fails on an uncaught error or on a screen that cannot be left: every wait must end in something the
# player can close.
#   garbage.sh BIN_DIR [FRAMES]
# The monkey plays 3000 frames, or a million under PELMO_LONG=1. PELMO_FAULT_SEED replays an earlier run.
set -eu
bin=$1
FRAMES=${2:-}
# shellcheck source=spoiled.sh
. "$(dirname "$0")/spoiled.sh" --garbage "${PELMO_GARBAGE_SHARE:-0.3}"
echo "== garbage from seed $seed (PELMO_FAULT_SEED=$seed replays it)"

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
