#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs bench_startup in each setup the program meets, each in a display
# server of its own and, on X11, with a session bus of its own, as every
# desktop session has: a plain X11 session; a GNOME-like one (where Qt would
# load its GTK theme; the floor runs without it, as a bare Qt program costs,
# and mate-calc, where installed, runs beside them), with a session bus that
# starts the desktop portal on demand, as a GNOME session's does; one with
# accessibility on and the AT-SPI bus up, as with a screen reader running;
# and Wayland, in a headless weston.
#   bench/startup.sh BUILD_DIR [RUNS]
set -eu
build=$1
runs=${2:-41}
radix=$build/ui/radix
floor=$build/bench/floor
bench="$build/bench/bench_startup"
session() { "$(dirname "$0")/session.sh" 1024x768 "$@"; }
# The X11 setups have their session's runtime folder and home; these are the
# Wayland setup's, where weston makes its socket.
XDG_RUNTIME_DIR=$(mktemp -d)
HOME=$XDG_RUNTIME_DIR/home
mkdir "$HOME"
export XDG_RUNTIME_DIR HOME
weston=
trap '[ -z "$weston" ] || kill "$weston"; rm -rf "$XDG_RUNTIME_DIR"' EXIT

session "$bench" "plain X11" "$runs" "$radix" "$floor"

peer=$(command -v mate-calc || true)
[ -n "$peer" ] || echo "(mate-calc is not installed: no peer in the GNOME-like setup)"
gnome="XDG_CURRENT_DESKTOP=GNOME"
# The portal picks its GTK backend by the desktop's name.
session sh -c \
    "dbus-update-activation-environment DISPLAY $gnome 2>/dev/null; exec \"\$0\" \"\$@\"" \
    "$bench" "GNOME-like X11" "$runs" "$gnome $radix" "XDG_CURRENT_DESKTOP= $floor" \
    ${peer:+"$gnome $peer"}

session sh -c "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \"\$0\" \"\$@\"" \
    "$bench" "X11, accessibility on" "$runs" "$radix" "$floor"

# weston's protocol log shows when each window commits its first buffer.
log=$XDG_RUNTIME_DIR/weston.log
weston --backend=headless-backend.so --socket=radix-bench --idle-time=0 --no-config \
    --logger-scopes=proto --log="$log" &
weston=$!
tries=0
until [ -S "$XDG_RUNTIME_DIR/radix-bench" ] || [ $tries -eq 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
if [ ! -S "$XDG_RUNTIME_DIR/radix-bench" ]; then
    echo "weston made no socket in ten seconds: no Wayland setup" >&2
    exit 1
fi
(unset DISPLAY; WAYLAND_DISPLAY=radix-bench QT_QPA_PLATFORM=wayland \
    "$bench" --weston-log "$log" "Wayland (headless weston)" "$runs" "$radix" "$floor")
