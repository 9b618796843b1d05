#!/bin/bash
# Answers that refuse what a screen has begun to show, or never come in time, from a server that runs apart and holds
# wins to the time that a hole takes. Each ends with the screen showing what the game holds and the top bar the
# game's stars, lives and tokens, and with the player told what happened in a message that they close:
#   - a win refused before the result screen opens, and one refused while it celebrates: no star, "NEW!" or score of
#     it stays, and the result shows the hole as held, offering it again or, won before, the next;
#   - the same of a ladder's hole: no medals to send, no prize, and the ladder as it stands;
#   - a money purchase whose report is answered only after the game has stopped waiting: the payment is said to have
#     gone through, and the pack comes once, when the report that goes again is answered;
#   - a spin of the wheel whose claim is answered too late: the wheel stops, and the next spin brings the prize of the
#     one claimed, which the server spent once;
#   - a spin that the server refuses, its spins spent elsewhere: the wheel stops and shows the spins that the server
#     holds, so that the player is not offered a spin that would be refused again;
#   - a friend's life that the server refuses to add, the lives being full: the row says so, the top bar shows the
#     lives held and no heart is counted.
#   refused-answers.sh BIN_DIR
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

"$bin/pelmo-server" --port 0 --data-dir "$work/server" >"$work/server.log" 2>&1 &
server=$!
url=$(listening "$work/server.log")
# The server runs apart, so it is given the key that signs this device's receipts, which the device would make.
mkdir -p "$work/purchase/billing" "$work/server/receipt-keys"
od -An -N32 -tx1 /dev/urandom | tr -d ' \n' >"$work/purchase/billing/key"
cp "$work/purchase/billing/key" "$work/server/receipt-keys/game"

drive() {
    echo "== $1"
    if ! "$bin/pelmo-drive" --no-gpu --seed "${2:-1}" --server "$url" --data-dir "$work/$1" --script "$work/$1.steps"; then
        keep=1
        exit 1
    fi
}

# A second win straight after the first was not played. The hole shows as the game holds it: one never won shows no
# score and offers it again; one won before shows its stars and best score as held, and goes on to the next.
for leg in before-the-screen.never while-it-celebrates.never while-it-celebrates.won; do
    when=${leg%.*} history=${leg#*.}
    if [ "$when" = before-the-screen ]; then
        hold="wait 0" celebrated="wait 0" release="wait 0"
    else
        # Only stars above those held are new.
        hold="hold GameEnd" celebrated="wait-for earnedStar1" release="release"
    fi
    if [ "$history" = never ]; then
        reach="reach 21"
        held='wait-for "holeDialog>NOT COUNTED"
wait-for "holeDialog>RETRY"
wait-for "holeDialog>COURSE 2 / HOLE 22"'
    else
        # Held at three stars, with the score that `reach` gives it.
        reach="reach 23"
        held='wait-for "holeDialog>NEXT!"
wait-for "holeDialog>REPLAY"
wait-for "holeDialog>COURSE 2 / HOLE 22 / 36,000"
unseen "holeDialog>RETRY"
unseen "holeDialog>NOT COUNTED"
expect-balances
tap "holeDialog>NEXT!"
expect-avatar 23'
    fi
    cat >"$work/$leg.steps" <<STEPS
allow "EndGameReply error"
$reach
hole 21
play
expect-hole won
close-dialogs
$hold
hole 22
play
expect-hole won
wait-for holeDialog
$celebrated
$release
wait-for "The server did not take your last win*"
watch "holeDialog>RETRY"
watch "holeDialog>NOT COUNTED"
tap okay
wait-gone newStar
wait-gone earnedStar1
$held
expect-balances
STEPS
    drive "$leg"
done

# The second hole of a ladder won straight after the first: no medals to send, no prize, no loss, and the ladder as the
# game holds it. The bot wins both from this seed.
cat >"$work/ladder.steps" <<'STEPS'
allow "EndGameReply error"
reach 20
tap tournee_active
tap "ticketsGrant>inst_playButton"
tap "tournamentLive>inst_button"
tap inst_btn
play
expect-hole won
wait-for "tournamentMedals>GOOD JOB!"
tap "tournamentMedals>inst_submitButton"
wait-for "tournamentDashboard>10 / Your Current Prize Tier*"
wait-gone tournamentMedals
watch tournamentMedals
tap "tournamentDashboard>inst_playButton"
tap inst_btn
play
expect-hole won
wait-for "The server did not take your last win*"
tap okay
wait-for "tournamentDashboard>inst_playButton"
wait 3
unseen tournamentMedals
expect-balances
STEPS
drive ladder 2

cat >"$work/purchase.steps" <<'STEPS'
allow "Timeout waiting for server response"
reach 13
hold GoogleProductPurchased
tap tokens
tap inst_purchaseBtn1
tap "billingSheet>inst_buy"
wait-for "Your payment went through*" 300
release
tap okay
close-dialogs
STEPS
printf 'expect-orders 1 %s\nexpect-balances\n' "$work/server" >>"$work/purchase.steps"
drive purchase

cat >"$work/spin.steps" <<STEPS
allow "Timeout waiting for server response"
reach 14
hold ClaimSpin
wheel 1 $work/server
drag 607 354 607 444 0.2
wait-for "The server did not answer your spin*" 300
release
tap okay
wait-for "spin>1"
wait 3
drag 607 354 607 444 0.2
wait-for "spin>0" 60
wait-for backToGame
expect-balances
STEPS
drive spin

cat >"$work/spin-refused.steps" <<STEPS
reach 14
wheel 1 $work/server
take-spins $work/server
drag 607 354 607 444 0.2
wait-for "The server did not take your spin*" 60
tap okay
wait-for "spin>0"
wait 3
expect-balances
STEPS
drive spin-refused

# The gophers send the new account a life, with its lives full.
{ echo 'reach 12' && logInSteps; } >"$work/gift.steps"
cat >>"$work/gift.steps" <<'STEPS'
tap mail
wait-for mailbox
wait 2
watch "Life Accepted!"
tap "mailbox>ACCEPT"
wait-for "Your lives were already full*"
tap okay
wait-for "mailbox>Lives Full"
wait 3
unseen "Life Accepted!"
expect-balances
STEPS
drive gift
