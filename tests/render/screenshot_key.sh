#!/usr/bin/env bash
# The screenshot key in a window, with the player's screenshot key moved onto K: F12 then takes
# no picture and K takes one, a PNG named by time in $XDG_PICTURES_DIR/Kerbside.
#   screenshot_key.sh KERBSIDE WORKDIR   (inside xvfb-run)
set -euo pipefail
kerbside=$1 work=$2
rm -rf "$work" && mkdir -p "$work/home"
export HOME="$work/home" XDG_PICTURES_DIR="$work/pictures"
echo 'prefs set Keybindings "screenshot=K"' | "$kerbside" script - --prefs "$work/prefs.sqlite3" >/dev/null
"$kerbside" play --verbose --mute --prefs "$work/prefs.sqlite3" --level 1 --screenshot "$work/last.png" --after 4 \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
win=$(xdotool search --sync --name '^Kerbside - LEVEL1_R$' | head -1)
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key F12
# A picture is saved at the end of the frame the key came in: give F12 its frames before K.
sleep 0.5
xdotool key k
wait "$pid"
shots=("$work"/pictures/Kerbside/kerbside-*.png)
[ -e "${shots[0]}" ] || { echo "no screenshot in $work/pictures/Kerbside"; cat "$work/err.txt"; exit 1; }
[ ${#shots[@]} -eq 1 ] || { echo "F12 took a picture although the key was moved: ${shots[*]}"; exit 1; }
[[ "$(basename "${shots[0]}")" =~ ^kerbside-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$ ]] ||
  { echo "not named by time: ${shots[0]}"; exit 1; }
head -c 8 "${shots[0]}" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || { echo "not a PNG: ${shots[0]}"; exit 1; }
grep -q "screenshot saved to ${shots[0]}" "$work/err.txt" "$work/out.txt" || { echo "the save was not logged"; exit 1; }
echo "saved ${shots[0]}"
