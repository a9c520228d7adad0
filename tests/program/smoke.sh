#!/usr/bin/env bash
# Starts VARNEL KORVANE under a virtual display and checks that its window
# appears (saving a screenshot), that a second start without arguments ends at
# once while a start with the instance text runs beside the first, and that
# every instance quits with exit status 0; started with no display, it ends
# with status 1 and says why. No instance outlives the test.
#
#   smoke.sh PROGRAM INSTANCE_HEADER OUTPUT_FOLDER
set -uo pipefail
program="$1"
instance_text="$(grep -o '[0-9A-F]\{8\}-[0-9A-F]\{4\}-[0-9A-F]\{4\}-[0-9A-F]\{4\}-[0-9A-F]\{12\}' "$2" | head -n 1)"
out="$3"
mkdir -p "$out"
[ -n "$instance_text" ] || { echo "no instance text in $2"; exit 1; }

if [ "${VARNEL_SMOKE_INNER:-}" != 1 ]; then
  export VARNEL_SMOKE_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

home="$(mktemp -d)"
export HOME="$home"
export VARNEL_STANDIN_DEVICES="marsk; pello"
export VARNEL_STANDIN_CONTROL=off
unset XDG_CONFIG_HOME XDG_DATA_HOME
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$home"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# Whether the window is still there and shown. Windows may go between two X calls: one that
# cannot be read (gone, or any failed call on it) is not shown.
is_shown() {
  local info
  info="$(xwininfo -id "$1" 2>/dev/null)" || return 1
  grep -q 'Map State: IsViewable' <<<"$info"
}

# Waits until the process shows a window named VARNEL KORVANE (60 s: only a fault takes that long).
# A match that is gone by the next look (a window made and dropped at start) does not count.
wait_for_window() {
  local pid="$1" window
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || return 1
    for window in $(xdotool search --all --pid "$pid" --name '^VARNEL KORVANE$' 2>/dev/null); do
      is_shown "$window" && return 0
    done
    sleep 0.2
  done
  return 1
}

# Waits for the process to end by itself (a minute: only a fault takes that long) and expects
# exit status 0.
expect_clean_end() {
  local pid="$1" what="$2" status
  for _ in $(seq 1 600); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$what did not quit"
  wait "$pid"; status=$?
  [ "$status" -eq 0 ] || fail "$what ended with status $status"
}

# Sends the interrupt that ends the message loop.
quit_and_check() {
  kill -INT "$1" || fail "$2 is not running"
  expect_clean_end "$1" "$2"
}

# Whether the window is the framework's tray icon: on a bare X server a window of its own that
# names itself in _KDE_NET_WM_SYSTEM_TRAY_WINDOW_FOR. Only a successful read counts (a window
# gone since the search reads as nameless, so a missing name tells nothing).
is_tray_icon() {
  local property
  property="$(xprop -id "$1" _KDE_NET_WM_SYSTEM_TRAY_WINDOW_FOR 2>/dev/null)" || return 1
  [[ $property =~ window\ id\ \#\ (0x[0-9a-fA-F]+) ]] && [ $((BASH_REMATCH[1])) -eq "$1" ]
}

# Sets window_x and window_y to the window's position, taken from a successful read only; the
# output is parsed, never run.
window_position() {
  local geometry key value
  window_x="" window_y=""
  geometry="$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
  while IFS='=' read -r key value; do
    [[ $value =~ ^-?[0-9]+$ ]] || continue
    case "$key" in X) window_x="$value" ;; Y) window_y="$value" ;; esac
  done <<<"$geometry"
  [ -n "$window_x" ] && [ -n "$window_y" ]
}

# Chooses "Quit" in the tray menu: a right click on the tray icon (on a bare X
# server a tiny window of its own), then the menu's last item by keyboard.
quit_through_tray() {
  local pid="$1" what="$2" tray="" window window_x="" window_y=""
  # The tray icon comes a moment after the main window. One whose position cannot be read (gone
  # meanwhile) is looked for again.
  for _ in $(seq 1 300); do
    for window in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
      if is_tray_icon "$window" && window_position "$window"; then tray="$window" && break; fi
    done
    [ -n "$tray" ] && break
    sleep 0.2
  done
  [ -n "$tray" ] || fail "$what shows no tray icon"
  # The windows shown before the click, from a listing that succeeded (a window going away
  # during the search fails it).
  local before="" listed="" previous="" shown=0
  for _ in $(seq 1 300); do
    before="$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null)" && break
    before=""
    sleep 0.2
  done
  [ -n "$before" ] || fail "$what: its windows could not be listed before the click on the tray icon"
  xdotool mousemove "$window_x" "$window_y" click 3 || fail "$what: no right click on the tray icon at $window_x,$window_y"
  # The menu is a window of its own: wait until it is shown (a slow build takes a while). Only a
  # new window still shown on the next look counts, not one that came and went.
  for _ in $(seq 1 300); do
    listed="$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null)" || listed=""
    for window in $listed; do
      if ! grep -qx "$window" <<<"$before" && grep -qx "$window" <<<"$previous" && is_shown "$window"; then
        shown=1 && break 2
      fi
    done
    previous="$listed"
    sleep 0.2
  done
  [ "$shown" = 1 ] || fail "$what shows no tray menu"
  xdotool key Up Return || fail "$what: the keys for the tray menu's last item could not be sent"
  expect_clean_end "$pid" "$what"
}

# Without a display to show its window on, it says so and ends with status 1 (it once crashed).
# The display named is one that cannot exist: with none named the framework tries display :0,
# which a test running beside this one may have started.
nowhere="$(DISPLAY=":" timeout 60 "$program" 2>&1)"; status=$?
[ "$status" -eq 1 ] || fail "without a display the program ended with status $status: $nowhere"
grep -q "no display to show the window on" <<<"$nowhere" || fail "without a display the program said: $nowhere"

"$program" & first=$!; pids+=("$first")
wait_for_window "$first" || fail "the first instance shows no window"
# The window paints a moment after it is mapped (longer for an instrumented build on a busy
# machine): the screenshot is taken again until it shows the page, for a minute.
painted=0
for _ in $(seq 1 120); do
  import -window root "$out/first-start.png" || fail "no screenshot"
  colours="$(convert "$out/first-start.png" -format '%k' info:)"
  if [ "${colours:-0}" -gt 2 ]; then painted=1 && break; fi
  sleep 0.5
done
[ "$painted" = 1 ] || fail "the screenshot is blank"
echo "screenshot: $out/first-start.png"

# A second ordinary start ends at once, without harm to the first (the time-out only ends a hang).
timeout 60 "$program"; status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
kill -0 "$first" 2>/dev/null || fail "the first instance ended with the second"

# A relaunch (the instance text as the whole command line) runs beside it.
"$program" "$instance_text" & relaunched=$!; pids+=("$relaunched")
wait_for_window "$relaunched" || fail "the relaunched instance shows no window"
# It must keep running: a second look a second later (a wait on purpose, there is no event of
# "not ending" to wait for).
sleep 1
kill -0 "$relaunched" 2>/dev/null || fail "the relaunched instance ended"
quit_and_check "$relaunched" "the relaunched instance"

quit_and_check "$first" "the first instance"

# With the first instance gone the lock is free again; this one ends through
# the tray menu's "Quit".
"$program" & third=$!; pids+=("$third")
wait_for_window "$third" || fail "a start after the end shows no window"
quit_through_tray "$third" "the start after the end"
echo "PASS"
