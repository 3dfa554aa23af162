#!/bin/sh
# The cross-promotion panel against a local server: serves the sample preview
# clips, a store page for each and a remote configuration whose "ad_inhouse"
# lists them, all on 127.0.0.1, then starts the game against it. Options after
# the build folder go to the game (--headless ... for a run without a window).
#   tools/crossads/demo.sh [BUILD_DIR] [GAME OPTIONS...]
# The data folder (FERROWICK_DEMO_DATA, default /tmp/ferrowick-crossads-demo)
# is kept, so a second run plays the videos cached by the first.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$1; shift; fi
port=${FERROWICK_DEMO_PORT:-8767}
data=${FERROWICK_DEMO_DATA:-/tmp/ferrowick-crossads-demo}
site=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$site"
}
trap cleanup EXIT INT TERM

base=http://127.0.0.1:$port
list=""
id=1
for entry in "level_2:Rope Hero" "level_4:Box Drop" "level_7:Spring Run"; do
  clip=${entry%%:*}
  name=${entry#*:}
  cp "$root/tests/data/crossads/$clip.mp4" "$site/"
  printf '<!doctype html><title>%s</title><h1>%s</h1><p>A store page for the demo.</p>\n' \
    "$name" "$name" > "$site/store$id.html"
  list="$list${list:+;}$id-$base/$clip.mp4-$base/store$id.html-$name"
  id=$((id + 1))
done
printf '{"ad_inhouse": "%s", "adduration": "30", "banner_refresh_time": "15"}\n' "$list" \
  > "$site/config.json"

python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
# Serving before the game asks: wait for the port to answer, at most 5 s.
tries=0
until python3 -c "import urllib.request; urllib.request.urlopen('$base/config.json', timeout=1)" \
    2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 50 ] || { echo "demo: the local server did not start on port $port" >&2; exit 1; }
  sleep 0.1
done

mkdir -p "$data"
"$root/$build/ferrowick" --data-dir "$data" --remote-config "$base/config.json" "$@"
