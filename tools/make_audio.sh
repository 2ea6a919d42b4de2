#!/usr/bin/env bash
# Makes the game's sound clips under content/audio/ with sox's synthesiser. The build does not
# run this; the clips are committed. Re-run after changing a recipe: tools/make_audio.sh [OUTDIR]
# (OUTDIR defaults to the repository; the content check regenerates into a temporary one).
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")/.." && pwd)}/content/audio"
# Repeatable mode: noise, dither and the stream's serial number come from a fixed seed, so the
# same recipe gives the same bytes.
sox() { command sox -R "$@"; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 22050 -c 1)

# A note of a chord: synth LENGTH pluck/sine FREQ with a short fade.
note() { sox -n "${fmt[@]}" "$tmp/$1.wav" synth "$2" "$3" "$4" fade q 0.01 "$2" "${5:-0.08}" vol "${6:-0.5}"; }

# Music loops: chord progressions, bass and arpeggio, seamless at the loop point; a minute or more,
# so a level's music does not come round every few seconds.
music() {
  local name=$1 tempo=$2; shift 2
  local parts=() i=0
  for chord in "$@"; do
    read -r root third fifth <<<"$chord"
    for k in 0 1 2 3; do
      note "b$i$k" "$tempo" sine "$root" 0.05 0.35
      note "a$i$k" "$tempo" pluck "$([ $((k % 2)) -eq 0 ] && echo "$third" || echo "$fifth")" 0.05 0.3
      sox -m "$tmp/b$i$k.wav" "$tmp/a$i$k.wav" "$tmp/n$i$k.wav"
      parts+=("$tmp/n$i$k.wav")
    done
    i=$((i + 1))
  done
  sox "${parts[@]}" "$tmp/$name.wav"
  sox "$tmp/$name.wav" -C 0 "$out/$name.ogg" norm -3
}
menuA=("131 330 392" "110 262 330" "87 220 262" "98 247 294")
menuB=("110 262 330" "87 220 262" "131 330 392" "98 247 294")
music music_menu 0.5 "${menuA[@]}" "${menuA[@]}" "${menuB[@]}" "${menuA[@]}" \
                     "${menuA[@]}" "${menuA[@]}" "${menuB[@]}" "${menuA[@]}"
levelA=("147 370 440" "123 294 370" "98 247 294" "110 277 330")
levelB=("98 247 294" "110 277 330" "147 370 440" "147 370 440")
music music_level 0.375 "${levelA[@]}" "${levelA[@]}" "${levelB[@]}" "${levelA[@]}" "${levelB[@]}" \
                        "${levelA[@]}" "${levelA[@]}" "${levelB[@]}" "${levelA[@]}" "${levelB[@]}"

# Interface sounds.
sox -n "${fmt[@]}" "$out/click.wav" synth 0.06 square 1400 fade q 0.002 0.06 0.04 vol 0.4
sox -n "${fmt[@]}" "$out/swipe.wav" synth 0.25 pinknoise sweep 0 fade q 0.02 0.25 0.15 highpass 1200 vol 0.5 2>/dev/null \
  || sox -n "${fmt[@]}" "$out/swipe.wav" synth 0.25 pinknoise fade q 0.02 0.25 0.15 highpass 1200 vol 0.5

# The bus engine: a low rumble that loops (whole cycles of its tones in one second).
sox -n "${fmt[@]}" "$tmp/engine.wav" synth 1 sawtooth 55 tremolo 12 40 vol 0.6
sox "$tmp/engine.wav" -C 0 "$out/engine.ogg" lowpass 600 norm -6

# A two-tone siren, two seconds a cycle.
sox -n "${fmt[@]}" "$tmp/s1.wav" synth 0.5 triangle 700-950 vol 0.5
sox -n "${fmt[@]}" "$tmp/s2.wav" synth 0.5 triangle 950-700 vol 0.5
sox "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/s1.wav" "$tmp/s2.wav" -C 0 "$out/siren.ogg"

# Stingers: a rising arpeggio for a completed level, a falling one for a failed level.
sting() {
  local name=$1; shift
  local parts=() i=0
  for f in "$@"; do note "st$i" 0.18 pluck "$f" 0.01 0.6; parts+=("$tmp/st$i.wav"); i=$((i + 1)); done
  note sthold 0.8 pluck "${!#}" 0.01 0.6
  sox "${parts[@]}" "$tmp/sthold.wav" "$tmp/$name.wav" reverb 30
  sox "$tmp/$name.wav" -C 0 "$out/$name.ogg" norm -3
}
sting complete 523 659 784 1047
sting fail 392 330 262 196

ls -l "$out"
