#!/bin/sh
# A window resized to another shape lays the game out as a launch on it does: the map, the top bar and its footer
# after a resize from 4:3 to 16:9 stand where a game started at 16:9 puts them, within two pixels, and so do a hole
# begun after it, a hole resized under its objective's dialog, and a hole resized in play, its cards and its tray of
# power-ups among them; a hole resized back to 4:3 in play is laid out as one begun there, and so are the prize wheel
# and the login sheet resized while they are open.
#   resized.sh PELMO_DRIVE
set -eu
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # SIZE SCRIPT OUT
    printf '%b' "$2" | "$drive" --no-gpu --size "$1" >"$work/$3" 2>"$work/$3.err" ||
        { echo "$3: $(grep -v '^ ' "$work/$3.err" | tail -3)"; exit 1; }
}
map='reach 12\nwait 3\nclose-dialogs\n'
run 1365x768 "${map}wait 2\ntree\n" launched-map
run 1024x768 "${map}resize 1365 768\nwait 2\ntree\n" resized-map
play='hole 12\nwait 2\nclose-dialogs\nwait 3\n'
run 1365x768 "${map}hole 12\nwait 8\ntree\n" launched-hole
run 1024x768 "${map}resize 1365 768\nhole 12\nwait 8\ntree\n" resized-hole
run 1024x768 "${map}hole 12\nwait 4\nresize 1365 768\nwait 4\ntree\n" resized-dialog
run 1365x768 "${map}${play}wait 3\ntree\n" launched-play
run 1024x768 "${map}${play}resize 1365 768\nwait 3\ntree\n" resized-play
run 1024x768 "${map}${play}wait 3\ntree\n" launched-narrow-play
run 1365x768 "${map}${play}resize 1024 768\nwait 3\ntree\n" narrowed-play
run 1365x768 "${map}wheel 2\nwait 4\ntree\n" launched-wheel
run 1024x768 "${map}wheel 2\nwait 4\nresize 1365 768\nwait 3\ntree\n" resized-wheel
run 1365x768 "${map}tap fb_login\nwait 4\ntree\n" launched-login
run 1024x768 "${map}tap fb_login\nwait 2\nresize 1365 768\nwait 2\ntree\n" resized-login

# Each element's line, "NAME at X,Y size WxH".
compare() { # LAUNCHED RESIZED
    awk '
        function numbers(line, out,   box) {
            box = line; sub(/.* at /, "", box); gsub(/[^0-9-]+/, " ", box); return split(box, out, " ")
        }
        FNR == 1 { file++ }
        file == 1 { launched[++count] = $0; next }
        { resized[++seen] = $0 }
        END {
            if (count != seen) { printf "%d elements at launch, %d after the resize\n", count, seen; exit 1 }
            for (i = 1; i <= count; i++) {
                a = launched[i]; b = resized[i]
                na = numbers(a, x); nb = numbers(b, y)
                nameA = a; sub(/ at .*/, "", nameA); nameB = b; sub(/ at .*/, "", nameB)
                if (nameA != nameB || na != nb) { print "launched: " a "\nresized:  " b; bad = 1; continue }
                for (k = 1; k <= na; k++) if (x[k] - y[k] > 2 || y[k] - x[k] > 2) { print "launched: " a "\nresized:  " b; bad = 1; break }
            }
            exit bad
        }' "$1" "$2"
}
status=0
compare "$work/launched-map" "$work/resized-map" || status=1
compare "$work/launched-hole" "$work/resized-hole" || status=1
compare "$work/launched-hole" "$work/resized-dialog" || status=1
compare "$work/launched-play" "$work/resized-play" || status=1
compare "$work/launched-narrow-play" "$work/narrowed-play" || status=1
compare "$work/launched-wheel" "$work/resized-wheel" || status=1
compare "$work/launched-login" "$work/resized-login" || status=1
exit $status
