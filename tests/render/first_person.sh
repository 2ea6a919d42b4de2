#!/usr/bin/env bash
# The first-person view in a window: level 1, the bus standing at its start, C pressed once.
# Through the windscreen the street (sky, buildings) fills the middle of the view and the road lies ahead below
# it; the bus's own body must not hide either. The cab's mirrors show pictures of the street behind
# (shading, edges, many colours: a blank or flat-box mirror fails), the dial has its marks and the
# read-out its digits. The colour and edge figures sit between what the game draws and what the
# plain look draws (KB_PLAIN_LOOK=1: boxes, no textures, no shadows), so a fall to flat boxes fails.
# At the default (medium) quality two mirrors have pictures and the third is left out, not shown
# blank over the windscreen; the read-out's speed and gear are large and in colours of their own.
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
  "road_ahead:600,380,80,40:is=103,106,111,20@0.8" \
  "frame:0,0,1280,720:colors=700" \
  "view_detail:400,150,480,200:colors=330" \
  "view_edges:400,150,480,200:edges=0.075" \
  "centre_mirror_not_blank:660,195,300,35:not=78,88,106,10@0.9" \
  "mirror_left:80,280,130,160:varied=20" \
  "mirror_left_detail:80,280,130,160:colors=100" \
  "mirror_left_edges:80,280,130,160:edges=0.03" \
  "mirror_right_detail:1135,315,80,80:colors=40" \
  "dial_marks:830,400,130,130:edges=0.02" \
  "readout_digits:230,440,260,70:edges=0.025" \
  "readout_speed:300,420,230,110:is=255,255,68,40@0.05" \
  "readout_gear:420,440,100,80:is=255,255,255,30@0.04"
