# What the bad-network runs share: sourced, not run.

# Ends a background process of this shell, if it was started.
stop() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# Waits for a line "Listening on URL" in a log, and prints the URL.
listening() {
    for _ in $(seq 100); do
        if grep -q 'Listening on http' "$1"; then
            grep -o 'http://[0-9.]*:[0-9]*' "$1" | head -1
            return
        fi
        sleep 0.1
    done
    echo "nothing listens:" >&2
    cat "$1" >&2
    exit 1
}

# Prints the steps that log the player in as Ann from the map, through the settings, which makes the server's gophers
# friends who send and ask for lives, and close the settings again.
logInSteps() {
    cat <<'STEPS'
tap settings
tap "options>inst_FB_connect"
wait-for loginSheet
type Ann
key enter
wait-for "THANKS FOR LOGGING IN!"
tap OKAY
wait-for inst_manage_profile
tap "options>close"
wait-gone options
STEPS
}
