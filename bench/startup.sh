#!/bin/sh
# Start-up of the windowed game (SDL's offscreen video driver, the dummy sound
# driver), pinned to 1, 2 and 4 cores: start to the first shown frame (the
# first_present module ends the process once SDL_RenderPresent returns), and the
# whole process of a one-frame run, exit included. The first run fills a fresh
# data folder (made music kept, first-run screen seen), so the timed runs are a
# player's ordinary start.
# Usage: bench/startup.sh [BUILD_DIR [RUNS]]
set -eu
build=${1:-build}
runs=${2:-11}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
now() { date +%s%N; }
start=$(now)
"$build/ferrowick" --frames 1 --data-dir "$data" >/dev/null 2>&1
echo "first run (fresh data folder, music made): $((($(now) - start) / 1000000)) ms"

# Prints the median, least and most milliseconds of RUNS runs of the command.
timed() {
  times=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(now)
    "$@" >/dev/null 2>&1
    times="$times $((($(now) - start) / 1000000))"
    i=$((i + 1))
  done
  sorted=$(echo $times | tr ' ' '\n' | sort -n)
  echo "median $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms" \
    "(min $(echo "$sorted" | head -1), max $(echo "$sorted" | tail -1))"
}

preload=$(realpath "$build/libfirst_present.so")
for cores in 0 0-1 0-3; do
  echo "cores $cores: first frame $(timed env LD_PRELOAD="$preload" taskset -c "$cores" \
    "$build/ferrowick" --frames 1 --data-dir "$data");" \
    "whole run $(timed taskset -c "$cores" "$build/ferrowick" --frames 1 --data-dir "$data")"
done
