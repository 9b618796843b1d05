#!/bin/bash
# A second launch on a folder in use says so in a box. Where no window manager stacks the windows, the box stands over
# the window of the copy that holds the folder, also when that copy's window is mapped after the box: here the folder
# is held while the box comes up, then let go to a copy that opens its window, on an X server of the test's own. Once
# the launch that shows the box ends, the box is gone with it.
#   box-above.sh BIN_DIR
set -eu
bin=$1
work=$(mktemp -d)
server=
second=
first=

# shellcheck source=../bad-network/common.sh
. "$(dirname "$0")/../bad-network/common.sh"
finish() {
    stop "$first"
    stop "$second"
    stop "$server"
    if [ "${keep:-0}" = 1 ]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
fail() {
    echo "$1"
    keep=1
    exit 1
}

# It never starts itself anew when its last client leaves, which would turn away the game's window meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# The display of the test's own, whatever the desktop that it runs on offers.
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11

# The windows of the game's title on the top of the display, topmost first, as "ID CLASS": a box has no class.
titled() {
    xwininfo -root -children | awk '/"Tolvane Pelmo": /{print $1, ($4 == "()" ? "box" : "game")}'
}
viewable() {
    xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

mkdir -p "$work/data"
exec 9>"$work/data/lock"
flock 9
"$bin/pelmo" --data-dir "$work/data" >"$work/second.log" 2>&1 9>&- &
second=$!
box=
for _ in $(seq 300); do
    box=$(titled | awk '$2 == "box" {print $1}')
    [ -n "$box" ] && viewable "$box" && break
    sleep 0.1
done
[ -n "$box" ] || fail "no box: $(cat "$work/second.log")"
grep -q "is already running with the data folder" "$work/second.log" || fail "not the box: $(cat "$work/second.log")"

exec 9>&-
"$bin/pelmo" --data-dir "$work/data" --size 640x480 >"$work/first.log" 2>&1 &
first=$!
above=0
for _ in $(seq 300); do
    game=$(titled | awk '$2 == "game" {print $1}')
    if [ -n "$game" ] && viewable "$game" && [ "$(titled | head -1 | cut -d' ' -f1)" = "$box" ]; then
        above=1
        break
    fi
    sleep 0.1
done
[ "$above" = 1 ] || fail "the game's window lies over the box: $(xwininfo -root -children | grep Tolvane)"
sleep 1
[ "$(titled | head -1 | cut -d' ' -f1)" = "$box" ] || fail "the box went under the game's window"
kill -0 "$first" 2>/dev/null || fail "the game stopped: $(tail -5 "$work/first.log")"
kill -0 "$second" 2>/dev/null || fail "the box closed: $(tail -5 "$work/second.log")"

kill "$second"
wait "$second" 2>/dev/null || true
second=
for _ in $(seq 100); do
    [ -z "$(titled | awk '$2 == "box"')" ] && break
    sleep 0.1
done
[ -z "$(titled | awk '$2 == "box"')" ] || fail "the box stayed after its launch ended: $(xwininfo -root -children | grep Tolvane)"
