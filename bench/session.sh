#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs COMMAND in an X display and a session bus of its own, with a runtime
# folder and a home of its own for what the bus starts (the portal, the
# accessibility bus, dconf), as every desktop session has:
#   bench/session.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
# What the bus and its services print is theirs, not the bench's: it is
# shown only if COMMAND fails.
set -eu
screen=$1
shift
XDG_RUNTIME_DIR=$(mktemp -d)
HOME=$XDG_RUNTIME_DIR/home
mkdir "$HOME"
export XDG_RUNTIME_DIR HOME
log=$XDG_RUNTIME_DIR/session.log
# The bus's services end a moment after it, and may still be writing in the
# runtime folder.
cleanup() {
    tries=0
    until rm -rf "$XDG_RUNTIME_DIR" 2>/dev/null || [ "$tries" -eq 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
}
trap cleanup EXIT
status=0
# COMMAND gets the caller's output back on descriptors 3 and 4.
xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" \
    dbus-run-session -- sh -c 'exec "$@" >&3 2>&4 3>&- 4>&-' sh "$@" \
    3>&1 4>&2 >"$log" 2>&1 || status=$?
[ "$status" -eq 0 ] || cat "$log" >&2
exit "$status"
