#!/usr/bin/env bash
# Drives the first level by keyboard: W held from the moment the window shows, through XTEST
# (xdotool) as a player's key would arrive. Passes when the bus moved forward.
#   keyboard_drive.sh KERBSIDE WORKDIR   (run inside an X server: xvfb-run)
set -euo pipefail
kerbside=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
"$kerbside" play --mute --prefs "$work/prefs.sqlite3" --level 1 --screenshot "$work/keyboard.png" --after 6 \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
win=$(xdotool search --sync --name Kerbside | head -1)
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool keydown --window "$win" w 2>/dev/null || xdotool keydown w
xdotool keydown w
wait "$pid"
xdotool keyup w || true
cat "$work/out.txt"
line=$(grep '^bus: start' "$work/out.txt" || true)
[ -n "$line" ] || { echo "no bus position reported"; cat "$work/err.txt"; exit 1; }
# "bus: start (x, y, z) end (x, y, z) moved d": forward is +Z at the start point.
read -r z0 z1 moved < <(echo "$line" | sed -E 's/.*start \([^,]*, [^,]*, ([^)]*)\) end \([^,]*, [^,]*, ([^)]*)\) moved (.*)/\1 \2 \3/')
awk -v a="$z0" -v b="$z1" -v m="$moved" 'BEGIN { if (m > 2 && b - a > 2) { print "bus moved forward by " b - a; exit 0 } print "bus did not move forward"; exit 1 }'
