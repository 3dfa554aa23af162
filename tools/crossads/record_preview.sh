#!/bin/sh
# Records a short portrait preview clip of one of our levels, as the cross-promotion
# panel plays them: headless runs of the autoplayed level, one screenshot per frame
# (the runs are deterministic), encoded with the ffmpeg tool as H.264 without sound.
#   tools/crossads/record_preview.sh LEVEL OUT.mp4 [SECONDS] [BUILD_DIR]
# Needs the ffmpeg tool (Debian package ffmpeg), only for making clips.
set -eu
level=$1
out=$2
seconds=${3:-3}
build=${4:-build}
fps=30
size=360x640
command -v ffmpeg >/dev/null || { echo "record_preview: needs the ffmpeg tool (apt-get install ffmpeg)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game runs at 60 frames a second: every second frame makes 30.
count=$((seconds * fps))
i=0
while [ "$i" -lt "$count" ]; do
  echo "$i"
  i=$((i + 1))
done | xargs -P 3 -I{} sh -c '
  n=$(printf "%04d" {})
  "$0/ferrowick" --headless --data-dir "$1/data{}" --size '"$size"' --level '"$level"' --autoplay \
    --play-on --frames $(( {} * 2 + 2 )) --screenshot "$1/frame$n.png" >/dev/null 2>&1
  rm -rf "$1/data{}"' "$build" "$work"
ffmpeg -loglevel error -y -framerate "$fps" -i "$work/frame%04d.png" -an -c:v libx264 \
  -preset slow -crf 30 -pix_fmt yuv420p -profile:v baseline "$out"
echo "$out: $(stat -c %s "$out") bytes"
