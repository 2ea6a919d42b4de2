#!/usr/bin/env bash
# Installs what is missing, builds only what playing needs (the game and its window module, not
# the tests or benchmarks) and starts the game in a window. On a machine with no display it runs
# the short headless demo instead, keeps its log in a file and says how to see the game.
# Arguments go to `kerbside play` (for instance --level 2 --bus 1 --autopilot).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "play.sh: building the game: build/app/kerbside (scripts/test.sh builds the tests)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kerbside
game=build/app/kerbside
headless=${KERBSIDE_HEADLESS:-}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && { [ -z "$headless" ] || [ "$headless" = 0 ]; }; then
  echo "play.sh: running $game play $*"
  exec "$game" play "$@"
fi
# Asked for a run of its own (--autopilot, --level ...): its report is the point, so it is shown.
if [ $# -gt 0 ]; then
  echo "play.sh: no display here; running $game play --headless $*"
  exec "$game" play --headless "$@"
fi
log=build/play-headless.log
echo "play.sh: no display here (DISPLAY and WAYLAND_DISPLAY are empty), so it ran:"
echo "  $game play --headless    (the 10-second demo from the start-up scene; its log: $log)"
rc=0
"$game" play --headless >"$log" 2>&1 || rc=$?
if [ "$rc" -eq 0 ]; then
  echo "play.sh: the game started, loaded its scenes and ran without a window (exit 0)."
else
  echo "play.sh: the run failed (exit $rc); the end of its log:"
  tail -n 15 "$log"
fi
cat <<HOW
To see the game:
  on a desktop, run this again there, or start $game play
  here, in a virtual display, with a picture of it after 8 seconds:
    xvfb-run -a -s '-screen 0 1280x720x24' $game play --screenshot kerbside.png --after 8
  or let the autopilot drive level 1 and print its run:
    $game play --headless --level 1 --bus 1 --autopilot
HOW
exit "$rc"
