# A static web server on a free loopback port, for the scripts that load the page: sourced by
# tests/platform/web/browser_test.sh and bench/web_bench.sh.

# web_serve DIR LOG: serves DIR, the server's output in LOG.  Adds the server's process to
# SERVERS (the caller ends them) and sets SERVED to its port; returns 1 when the server has not
# said its port within 10 s.
web_serve() {
    python3 -u -m http.server --bind 127.0.0.1 0 -d "$1" > "$2" 2>&1 &
    SERVERS="$SERVERS $!"
    SERVED=
    for _ in $(seq 100); do
        SERVED=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$2" | head -1)
        [ -n "$SERVED" ] && return 0
        sleep 0.1
    done
    return 1
}
