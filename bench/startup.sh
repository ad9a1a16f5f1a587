#!/bin/sh
# Runs bench_startup in an X server of its own.
#   bench/startup.sh BUILD_DIR [RUNS]
set -eu
build=$1
runs=${2:-15}
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "$build/bench/bench_startup" "$runs" "$build/ui/radix" "$build/bench/floor"
