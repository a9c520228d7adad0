#!/usr/bin/env bash
# Windows under a window manager (openbox on a virtual display of its own), where they are
# framed, placed and resized by the manager in its own time, as on a desktop:
#  - the main window's tests and the auto-setup wizard's placement test run there;
#  - VARNEL KORVANE itself: its bottom-right frame corner is dragged with the mouse, and once
#    the mouse is let go the page's window has the page's aspect ratio again.
# Ends with 77 (skipped) when openbox or xdotool is not installed.
#
#   window_manager.sh PROGRAM APP_TESTS UI_TESTS
set -uo pipefail
program="$1"
app_tests="$2"
ui_tests="$3"

command -v openbox >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: openbox or xdotool missing"; exit 77; }

if [ "${VARNEL_WM_INNER:-}" != 1 ]; then
  export VARNEL_WM_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

home="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# On a loaded machine the display xvfb-run hands over may not take connections yet: openbox,
# started then, gives up at once. Wait for the display, and start openbox again should it end
# before it manages the screen. Each wait below lasts up to a minute: only a fault takes that long.
for _ in $(seq 1 600); do
  xprop -root >/dev/null 2>&1 && break
  sleep 0.1
done
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in 1 2 3; do
  openbox >"$home/openbox.log" 2>&1 &
  manager=$!
  pids+=("$manager")
  disown
  for _ in $(seq 1 600); do
    managed && break
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.1
  done
  # Started again only when it ended: one still running is not joined by a second.
  if managed || kill -0 "$manager" 2>/dev/null; then break; fi
done
managed || fail "openbox did not start: $(cat "$home/openbox.log")"

export VARNEL_TEST_WINDOW_MANAGER=openbox
"$app_tests" --gtest_filter='MainWindowTest.*' --gtest_brief=1 || fail "the main window's tests"
"$ui_tests" --gtest_filter='MarskAutoSetupPlacementTest.*' --gtest_brief=1 || fail "the wizard's placement test"

# The client area of a window: x y width height. Fails, printing nothing, when the window cannot
# be read (it may be gone since it was found).
geometry() {
  local info
  info="$(xwininfo -id "$1" 2>/dev/null)" || return 1
  awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2}
       END{if (x == "" || y == "" || w == "" || h == "") exit 1; print x, y, w, h}' <<<"$info"
}

# Within a pixel of the MARSK page's 1304 : 730.
keeps_ratio() {
  local w="$1" h="$2" d
  d=$((h * 1304 - w * 730))
  [ "${d#-}" -le 1304 ]
}

HOME="$home" VARNEL_STANDIN_DEVICES="marsk" VARNEL_STANDIN_CONTROL=off "$program" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
disown
# A window of that name that cannot be read at the next call (one made and dropped at start) is
# not it: the search looks again.
window="" x="" y="" w="" h=""
for _ in $(seq 1 600); do
  for candidate in $(xdotool search --all --pid "$pid" --name '^VARNEL KORVANE$' 2>/dev/null); do
    size="$(geometry "$candidate")" || continue
    window="$candidate"
    read -r x y w h <<<"$size"
    [ "$w" = 1304 ] && break 2
  done
  sleep 0.1
done
[ -n "$window" ] || fail "no main window"
[ "$w" = 1304 ] && [ "$h" = 730 ] || fail "the MARSK page's window is $w x $h"

# The frame's bottom-right grip lies just below the client area's corner; it is pulled up and
# left by 300 x 100 (which alone would leave an empty band under the page).
corner_x=$((x + w - 3))
corner_y=$((y + h + 2))
xdotool mousemove "$corner_x" "$corner_y" mousedown 1 || fail "no press on the frame's corner at $corner_x,$corner_y"
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((corner_x - 30 * step)) $((corner_y - 10 * step)) || fail "the pointer could not be dragged"
  sleep 0.03
done
# Sizes count only from a read that succeeded: a failed one is not a change.
dragged=""
for _ in $(seq 1 1200); do
  if size="$(geometry "$window")"; then
    read -r _ _ dw dh <<<"$size"
    [ "$dw" != "$w" ] && { dragged="$dw x $dh"; break; }
  fi
  sleep 0.05
done
xdotool mouseup 1 || fail "the mouse button could not be let go"
[ -n "$dragged" ] || fail "the window manager did not resize the window"

nw="" nh=""
for _ in $(seq 1 600); do
  if size="$(geometry "$window")"; then
    read -r _ _ nw nh <<<"$size"
    keeps_ratio "$nw" "$nh" && break
  fi
  sleep 0.1
done
[ -n "$nw" ] || fail "the main window could not be read after the drag"
keeps_ratio "$nw" "$nh" || fail "dragged to $dragged, the window stays at $nw x $nh"
echo "dragged to $dragged; let go: $nw x $nh"

kill -INT "$pid"
for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not quit"
echo "PASS"
