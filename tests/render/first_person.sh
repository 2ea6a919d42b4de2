#!/usr/bin/env bash
# The first-person view in a window: level 1, the bus standing at its start, C pressed once.
# Through the windscreen the street (sky, buildings) fills the middle of the view and the road lies ahead below
# it; the bus's own body must not hide either.
#   first_person.sh KERBSIDE WORKDIR PNG_REGIONS   (inside xvfb-run)
set -euo pipefail
kerbside=$1 work=$2 regions=$3
rm -rf "$work" && mkdir -p "$work"
"$kerbside" play --mute --prefs "$work/prefs.sqlite3" --level 1 --screenshot "$work/first_person.png" --after 3 \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
win=$(xdotool search --sync --name Kerbside | head -1)
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 1
xdotool key c
wait "$pid"
"$regions" "$work/first_person.png" \
  "view_ahead:400,150,480,200:varied=12" \
  "road_ahead:600,430,80,40:is=103,106,111,20@0.8"
