#!/usr/bin/env bash
# Draws level 1's hint stroke with its end moved along x in steps of 0.01
# units and prints, for each offset, the first bounce impulse (0 when there
# was none) and whether the level was won.
# Usage: docs/bounce/sweep.sh [FERROWICK_BINARY] > sweep.dat
set -euo pipefail
exe=${1:-build/ferrowick}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "# offset impulse won"
for i in $(seq -50 50); do
  offset=$(awk -v i="$i" 'BEGIN { printf "%.2f", i / 100 }')
  awk -v dx="$offset" 'BEGIN {
    x0 = -3.2; y0 = 1.2; x1 = 0.3 + dx; y1 = 0.2
    printf "0.40 down %.4f %.4f\n", x0, y0
    for (k = 1; k <= 6; k++)
      printf "%.3f move %.4f %.4f\n", 0.40 + k / 60, x0 + (x1 - x0) * k / 6, y0 + (y1 - y0) * k / 6
    printf "0.55 up %.4f %.4f\n", x1, y1
  }' > "$work/stroke.txt"
  rm -rf "$work/data"
  "$exe" --headless --level 1 --replay "$work/stroke.txt" --events "$work/events.jsonl" \
    --data-dir "$work/data" > /dev/null 2>&1 || true
  impulse=$(grep -m1 '"bounce"' "$work/events.jsonl" | sed 's/.*"impulse":\([0-9.]*\).*/\1/' || true)
  won=$(grep -c '"event":"win"' "$work/events.jsonl" || true)
  echo "$offset ${impulse:-0} $won"
done
