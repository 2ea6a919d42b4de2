#!/usr/bin/env bash
# Drives the first level as a player does, through XTEST (xdotool) from the moment the level's
# first frame is drawn (the window title then names the scene): `key` holds W, `pointer` holds
# the mouse on the HUD's accelerator pedal; both pass when the bus moved forward. `reverse`
# holds the mouse on the brake pedal of the standing bus and passes when it backed up. `pause`
# presses P, `click` clicks the HUD's pause button with the mouse, `focus` takes the focus away
# from the window; each passes when the pause page is up (its card in the middle of the last
# frame, checked with PNG_REGIONS) and the bus stood still. `movedkey` holds T with the profile's
# accelerator moved onto T, and passes when the bus moved forward. `rewind` records the run, holds
# W and presses R (the rewind key) on the way; it passes when the record notes the rewind and
# replays headless to the same world hashes and outcome.
#   drive_by_input.sh KERBSIDE WORKDIR [key|movedkey|pointer|reverse|pause|click|focus|rewind] [PNG_REGIONS]   (inside xvfb-run)
set -euo pipefail
kerbside=$1 work=$2 mode=${3:-key} regions=${4:-}
rm -rf "$work" && mkdir -p "$work"
if [ "$mode" = movedkey ]; then
  echo 'prefs set Keybindings "throttle=T"' | "$kerbside" script - --prefs "$work/prefs.sqlite3" >/dev/null
fi
# The pedals are on screen only where asked for: Xvfb has no touch screen.
if [ "$mode" = pointer ] || [ "$mode" = reverse ]; then
  echo 'prefs set Onscreencontrols 1' | "$kerbside" script - --prefs "$work/prefs.sqlite3" >/dev/null
fi
record=()
[ "$mode" = rewind ] && record=(--record "$work/run.kbrun")
"$kerbside" play --mute --prefs "$work/prefs.sqlite3" --level 1 --screenshot "$work/drive.png" --after 6 "${record[@]}" \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
win=$(xdotool search --sync --name '^Kerbside - LEVEL1_R$' | head -1)
xdotool windowfocus --sync "$win" 2>/dev/null || true
if [ "$mode" = pause ]; then
  xdotool key p
elif [ "$mode" = focus ]; then
  xdotool windowfocus "$(xwininfo -root | awk '/Window id/ { print $4 }')"
elif [ "$mode" = click ]; then
  # The pause button, top-left of the HUD.
  xdotool mousemove --window "$win" 60 50 click 1
elif [ "$mode" = reverse ]; then
  # The brake pedal's centre (the pedal group is anchored bottom-right).
  xdotool mousemove --window "$win" 1040 640 mousedown 1
elif [ "$mode" = pointer ]; then
  # The pedal's centre in the 1280×720 window (anchored bottom-right, 60 px in, 80 px up).
  xdotool mousemove --window "$win" 1220 640 mousedown 1
elif [ "$mode" = movedkey ]; then
  xdotool keydown t
elif [ "$mode" = rewind ]; then
  xdotool keydown w
  sleep 3
  xdotool key r
else
  xdotool keydown w
fi
wait "$pid"
xdotool keyup w keyup t mouseup 1 2>/dev/null || true
cat "$work/out.txt"
line=$(grep '^bus: start' "$work/out.txt" || true)
[ -n "$line" ] || { echo "no bus position reported"; cat "$work/err.txt"; exit 1; }
# "bus: start (x, y, z) end (x, y, z) moved d": forward is +Z at the start point.
read -r z0 z1 moved < <(echo "$line" | sed -E 's/.*start \([^,]*, [^,]*, ([^)]*)\) end \([^,]*, [^,]*, ([^)]*)\) moved (.*)/\1 \2 \3/')
if [ "$mode" = pause ] || [ "$mode" = click ] || [ "$mode" = focus ]; then
  "$regions" "$work/drive.png" "pause_card:380,200,520,40:is=29,33,48,16@0.8"
  awk -v m="$moved" 'BEGIN { if (m < 0.5) { print "bus stood still"; exit 0 } print "bus moved while paused"; exit 1 }'
  exit
fi
if [ "$mode" = rewind ]; then
  grep -q '^rewind ' "$work/run.kbrun" || { echo "the record notes no rewind"; exit 1; }
  "$kerbside" replay --headless "$work/run.kbrun"
  exit
fi
if [ "$mode" = reverse ]; then
  awk -v a="$z0" -v b="$z1" -v m="$moved" 'BEGIN { if (m > 2 && a - b > 2) { print "bus backed up by " a - b; exit 0 } print "bus did not back up"; exit 1 }'
  exit
fi
awk -v a="$z0" -v b="$z1" -v m="$moved" 'BEGIN { if (m > 2 && b - a > 2) { print "bus moved forward by " b - a; exit 0 } print "bus did not move forward"; exit 1 }'
