#!/bin/bash
# The game against a server whose replies carry texts of a mebibyte: every text of each reply and pushed message, and
# one text in turn inside each JSON text that they carry (tournament events, letters, the daily hole, the settings), is
# its own words followed by a placeholder's opening sign and letters up to a mebibyte. The screens that show the server's
# texts are opened one by one, then the monkey plays; the run fails on an uncaught error, on a crash (a stack that a
# text overflows), and under the sanitizers on any fault of memory.
#   long-texts.sh BIN_DIR [FRAMES]
# The monkey plays 600 frames, or a million under PELMO_LONG=1, in three parts. PELMO_FAULT_SEED replays a run.
set -eu
bin=$1
FRAMES=${2:-${FRAMES:-}}
if [ "${PELMO_LONG:-0}" != 1 ]; then FRAMES=${FRAMES:-600}; fi
# shellcheck source=spoiled.sh
. "$(dirname "$0")/spoiled.sh" --long-texts 1048576
echo "== long texts from seed $seed (PELMO_FAULT_SEED=$seed replays them)"

reachAndLogIn

# Then the game starts again behind the stretching server. It tells, as it should, of texts that name keys it lacks or
# cannot be read whole, of data that is no JSON once a document was too long to take, and of pictures and files whose
# names no server has.
cat >"$work/texts.steps" <<STEPS
allow "missing string"
allow "Failure to parse Remote Localized String"
allow "is not a JSON object"
allow "no JSON object"
allow "Error loading http"
allow "Unknown Error Code from Server"
allow "Left out of the store"
allow "Left out of the mailbox"
allow "is longer than such a document can be"
allow "Duplicate Event"
allow "invalid layout"
wait 15
close-dialogs
STEPS
# First the screens that show most texts from the server, each drawn as it opens: the letters, the daily hole, the
# achievements and the lives; the tournament's title shows on the map.
for screen in mail daily vedivor lives; do
    printf 'tap %s\nwait 3\nclose-dialogs\n' "$screen" >>"$work/texts.steps"
done
for _ in 1 2 3; do printf 'monkey %s\n' $((frames / 3)) >>"$work/texts.steps"; done
drive "$spoiled" "$work/texts.steps"
echo "$(grep -c '^#' "$work/faults.log") exchanges"
