#!/bin/sh
# Runs bench_startup in an X server of its own, in each setup the program
# meets: a plain X11 session; a GNOME-like one (where Qt would load its GTK
# theme; the floor runs without it, as a bare Qt program costs, and
# mate-calc, where installed, runs beside them); and one with accessibility
# on and the AT-SPI bus up, as with a screen reader running.
#   bench/startup.sh BUILD_DIR [RUNS]
set -eu
build=$1
runs=${2:-15}
radix=$build/ui/radix
floor=$build/bench/floor
bench="$build/bench/bench_startup"
run() { xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"; }
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

run "$bench" "plain X11" "$runs" "$radix" "$floor"

peer=$(command -v mate-calc || true)
[ -n "$peer" ] || echo "(mate-calc is not installed: no peer in the GNOME-like setup)"
gnome="XDG_CURRENT_DESKTOP=GNOME"
run "$bench" "GNOME-like X11" "$runs" "$gnome $radix" "XDG_CURRENT_DESKTOP= $floor" \
    ${peer:+"$gnome $peer"}

run dbus-run-session -- sh -c "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \"\$0\" \"\$@\"" \
    "$bench" "X11, accessibility on" "$runs" "$radix" "$floor"
