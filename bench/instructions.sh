#!/bin/sh
# SPDX-License-Identifier: MIT
# Instructions radix and the floor run until their window is mapped and
# until its first image is put on the screen, counted by callgrind, which is
# exact for a binary and its input where the clock is not; in a plain X11
# session and a GNOME-like one, each with a session bus of its own.
#   bench/instructions.sh BUILD_DIR [RUNS]
# Each figure is the median of RUNS runs: the count moves a little with
# whether the desktop portal, slow to start the first time in a session, has
# answered by then.
set -eu
build=$1
runs=${2:-3}
radix=$build/ui/radix
floor=$build/bench/floor

# Prints "MAP PUT": the instructions before the first xcb_map_window and
# before the first image put, of one run of PROGRAM under ENV (env's words).
#   count "ENV" PROGRAM
count() {
    out=$XDG_RUNTIME_DIR/callgrind
    rm -rf "$out"
    mkdir "$out"
    # shellcheck disable=SC2086
    env $1 valgrind --tool=callgrind --callgrind-out-file="$out/run" \
        --dump-before=xcb_map_window --dump-before=xcb_shm_put_image \
        --dump-before=xcb_put_image "$2" >/dev/null 2>&1 &
    pid=$!
    # Each dump is a part; the part a put begins holds the instructions
    # until it. Stop the program once that part is written.
    tries=0
    until grep -qs "^desc: Trigger: --dump-before=xcb_.*put_image" "$out"/run.* ||
        [ $tries -eq 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for part in $(ls "$out" | grep '^run\.[0-9]*$' | sort -t. -k2 -n); do
        printf '%s %s\n' "$(sed -n 's/^desc: Trigger: --dump-before=//p' "$out/$part")" \
            "$(sed -n 's/^summary: //p' "$out/$part")"
    done | awk '
        { total += $2 }
        $1 == "xcb_map_window" && !map { map = total }
        $1 ~ /put_image$/ { print map, total; found = 1; exit }
        END { if (!found) print "- -" }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# In a session: RUNS counts of radix (under RADIX_ENV) and the floor (under
# FLOOR_ENV), alternating, then their medians and ratios against the targets.
#   instructions.sh --in-session BUILD_DIR RUNS SETUP "RADIX_ENV" "FLOOR_ENV"
if [ "${3:-}" = --in-session ]; then
    setup=$4
    : >"$XDG_RUNTIME_DIR/radix"
    : >"$XDG_RUNTIME_DIR/floor"
    i=0
    while [ $i -lt "$runs" ]; do
        count "$5" "$radix" >>"$XDG_RUNTIME_DIR/radix"
        count "$6" "$floor" >>"$XDG_RUNTIME_DIR/floor"
        i=$((i + 1))
    done
    figure() { cut -d' ' -f"$1" "$XDG_RUNTIME_DIR/$2" | median; }
    awk -v s="$setup" -v n="$runs" -v rm="$(figure 1 radix)" -v rp="$(figure 2 radix)" \
        -v fm="$(figure 1 floor)" -v fp="$(figure 2 floor)" 'BEGIN {
        printf "%s: instructions (callgrind), median of %d runs each\n", s, n
        printf "  radix: to the map %.2f M, to the first paint %.2f M\n", rm / 1e6, rp / 1e6
        printf "  floor: to the map %.2f M, to the first paint %.2f M\n", fm / 1e6, fp / 1e6
        printf "  radix / floor: to the map %.3f, to the first paint %.3f (target at most 1.07)\n", \
            rm / fm, rp / fp
    }'
    exit 0
fi

session() { "$(dirname "$0")/session.sh" 1024x768 "$@"; }
session "$0" "$build" "$runs" --in-session "plain X11" "" ""
# As in startup.sh: the portal picks its GTK backend by the desktop's name;
# the floor runs as a bare Qt program does.
session sh -c 'dbus-update-activation-environment DISPLAY XDG_CURRENT_DESKTOP=GNOME \
    2>/dev/null; exec "$0" "$@"' "$0" "$build" "$runs" --in-session "GNOME-like X11" \
    "XDG_CURRENT_DESKTOP=GNOME" "-u XDG_CURRENT_DESKTOP"
