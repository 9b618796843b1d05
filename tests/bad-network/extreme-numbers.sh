#!/bin/bash
# The game against a server whose replies carry numbers at the ends of their types: half of the numbers of each reply,
# and of the JSON texts inside it, become whole numbers at their limits, NaN, the infinities or 1e308. The monkey plays,
# from the map and in holes; the run fails on an uncaught error, under the sanitizers on any arithmetic that such a
# number would make undefined, and before the monkey and after each tenth of its frames on tokens, lives, stars, a day,
# a count or time below none or a countdown beyond a year that the screens show and cannot mean.
#   extreme-numbers.sh BIN_DIR [FRAMES]
# The monkey plays 3000 frames, or a million under PELMO_LONG=1, in ten parts; each part is a bout at least, so the
# short run plays ten bouts. PELMO_FAULT_SEED replays the numbers and the monkey of an earlier run.
set -eu
bin=$1
FRAMES=${2:-}
# shellcheck source=spoiled.sh
. "$(dirname "$0")/spoiled.sh" --extreme-numbers 0.5
echo "== numbers from seed $seed (PELMO_FAULT_SEED=$seed replays them)"

reachAndLogIn

# Then the game starts again behind the spoiling server, and the monkey plays; what it has opened is read at every
# tenth of its frames. The game tells, as it should, of achievements, error codes, prizes and products that it does not
# know, of products that hold what none can, of a picture whose loading the monkey cut, of a hole whose layouts it does
# not have, and of a result that the server refused with a code that it does not know.
cat >"$work/monkey.steps" <<STEPS
allow "missing string"
allow "Unknown Error Code from Server"
allow "Error loading http"
allow "unsupported spin prize type"
allow "reason:The item is not for sale"
allow "Left out of the store"
allow "Duplicate Event"
allow "invalid layout"
allow "EndGameReply error"
wait 15
close-dialogs
expect-shown-in-range
STEPS
# First the screens that show most numbers from the server, each read as it opens: the daily ladder, the letters, the
# achievements and the lives; the tournament's countdown shows on the map.
for screen in daily mail vedivor lives; do
    printf 'tap %s\nwait 3\nexpect-shown-in-range\nclose-dialogs\n' "$screen" >>"$work/monkey.steps"
done
for _ in 1 2 3 4 5 6 7 8 9 10; do printf 'monkey %s\nexpect-shown-in-range\n' $((frames / 10)) >>"$work/monkey.steps"; done
drive "$spoiled" "$work/monkey.steps"
echo "$(grep -c '^#' "$work/faults.log") exchanges"
