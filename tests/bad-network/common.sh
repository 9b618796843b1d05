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
