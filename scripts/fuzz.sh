#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a few seconds from its
# seed corpus; a crash, leak or sanitizer report fails the run.
# Usage: scripts/fuzz.sh [BUILD_DIR [SECONDS_EACH]]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-fuzz}
seconds=${2:-10}
CC=clang CXX=clang++ scripts/setup.sh "$build_dir" -DFERROWICK_FUZZ=ON -DFERROWICK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  mkdir -p "$scratch/$target"
  # New inputs go to the scratch folder; the corpus in the repository stays as it is.
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$build_dir/fuzz/$target" -max_total_time="$seconds" -seed=1 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 "$scratch/$target" "$corpus" 2>"$scratch/$target.log" || {
    tail -n 60 "$scratch/$target.log"
    echo "fuzz target $target failed" >&2
    exit 1
  }
  echo "$target: $(grep -o "Done [0-9]* runs.*" "$scratch/$target.log" | tail -1)"
done
