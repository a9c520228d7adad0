#!/usr/bin/env bash
# The Wine checks of the Windows build (run by scripts/windows.sh under a virtual display).
# Uses a fresh Wine prefix inside the build folder; reads every result from the test
# programs' own output, since Wine's exit status is not reliable.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/quiet-settings.sh

build_dir="${VARNEL_WIN_BUILD_DIR:-build-win}"
build_abs="$(cd "$build_dir" && pwd)"
bin_dir="$build_abs/bin"
winpath() { local p="$1"; echo "Z:${p//\//\\}"; }

export WINEPREFIX="$build_abs/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installers on first boot
rm -rf "$WINEPREFIX"
booted=$SECONDS
# Stop this prefix's Wine server (and only this one) however the script ends.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot --init >/dev/null 2>&1
# Wine links the user's Documents folder to the home folder; the prefix gets a folder of its
# own, so that the programs' settings and presets stay inside it.
wine_documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
if [ -L "$wine_documents" ]; then
  rm "$wine_documents"
  mkdir -p "$wine_documents"
fi
echo "Wine prefix ready in $(( SECONDS - booted )) s"

failures=()
check() { # name, command... : runs a check, keeps going on failure
  local name=$1 from=$SECONDS
  shift
  echo "== $name"
  if "$@"; then
    echo "== $name: passed ($(( SECONDS - from )) s)"
  else
    echo "== $name: FAILED"
    failures+=("$name")
  fi
}

# Runs a Windows program under Wine with the variables of run_env added to its environment
# and shows its output, kept in the log without carriage returns. The output goes to a file,
# not a pipe: Wine's background services inherit it and would hold a pipe open for seconds.
run_env=()
wine_logged() { # log, program, arguments...
  local log=$1
  shift
  env "${run_env[@]}" wine "$@" >"$log.raw" 2>&1 || true
  tr -d '\r' <"$log.raw" >"$log"
  cat "$log"
}

# Runs a program under Wine through wine_run; its report of the exit code decides.
run_to_exit() { # log, limit ms, program, arguments...
  local log=$1 limit=$2
  shift 2
  wine_logged "$log" "$bin_dir/wine_run.exe" exit "$limit" "$@"
  grep -q '^wine_run: exit code 0$' "$log"
}

tools_tests() {
  local log="$build_abs/tools_wine_tests.log"
  wine_logged "$log" "$bin_dir/tools_wine_tests.exe" "$(winpath "$bin_dir")"
  grep -Eq '^tools_wine_tests: [0-9]+ passed, 0 failed$' "$log"
}

platform_tests() {
  local program
  program="$(winpath "$bin_dir/platform_wine_tests.exe")"
  run_to_exit "$build_abs/platform_wine_tests.log" 300000 "$program" || return 1
  # Wine takes a process's locale from LC_ALL: the language test once per locale.
  local locale language failed=0
  while read -r locale language; do
    run_env=(LC_ALL="$locale" VARNEL_TEST_EXPECTED_LANGUAGE="$language")
    run_to_exit "$build_abs/platform_wine_language.log" 300000 "$program" \
      --gtest_filter=WindowsSystemFolders.LanguageIsTheIsoNameOfTheUserLocale || failed=1
    run_env=()
  done <<'EOF'
de_DE.UTF-8 de
pt_BR pt
ja_JP.UTF-8 ja
C en
EOF
  return $failed
}

# The main program under Wine. By default (VARNEL_SMOKE_MAIN_WINDOW=1) once per model, each
# with one emulated device: the Windows stand-in driver library is registered under the
# driver's class id and the device is on the system's USB device list and on the stand-in's
# bus; the main window appears with the device's page, the page is alive, and the program ends
# with exit code 0 when the system asks it to. The window's size tells the pages apart (the
# frame adds to the page's size): the MARSK page is 1304 x 730, the PELLO page 773 x 396, "No
# VARNEL device connected!" 600 x 300. A screenshot of each is saved beside the logs. With
# VARNEL_SMOKE_MAIN_WINDOW=0: it starts and ends by itself with exit code 0.
#
# Alive means: the page's meters change on screen between two screenshots, twice in a row, and
# a click on a MUTE button reaches the emulated device (read back through the stand-in's control
# pipe with varnel-usb.exe) and shows on the page. A page that does not poll, or whose window
# is not painted again after it first showed, fails.
register_standin_driver() {
  wine reg add 'HKCR\CLSID\{6e14a9c3-3b07-4d52-9f81-d27a6c0b4e38}\InprocServer32' /ve /t REG_SZ \
    /d "$(winpath "$bin_dir/tusbaudio_standin.dll")" /f >/dev/null 2>&1
}


plug_usb_device() { # instance id
  wine_logged "$build_abs/usb_device.log" "$bin_dir/wine_run.exe" usb "$1"
  grep -q '^wine_run: usb device ' "$build_abs/usb_device.log"
}

# Takes the device that plug_usb_device added last off the system's list again, as the bus
# driver does when a device is unplugged: its interface is no longer linked.
unplug_last_usb_device() {
  local path
  path=$(sed -n 's/^wine_run: usb device //p' "$build_abs/usb_device.log")
  [ -n "$path" ] || return 1
  wine reg add "HKLM\\System\\CurrentControlSet\\Control\\DeviceClasses\\{a5dcbf10-6530-11d2-901f-00c04fb951ed}\\##?#${path:4}\\#\\Control" \
    /v Linked /t REG_DWORD /d 0 /f >/dev/null 2>&1
}

# The frame adds at most this much to a page's size.
frame_slack=80

# Runs the command every 0.2 s until it succeeds; fails after the limit.
wait_limit=60 # s: far past the slowest machine, reached only by a fault
wait_until() { # limit s, command...
  local limit=$1 from=$SECONDS
  shift
  until "$@"; do
    [ $(( SECONDS - from )) -lt "$limit" ] || return 1
    sleep 0.2
  done
}

# The page's window on the X display (Wine's window of the client area): X Y WIDTH HEIGHT.
page_x=0 page_y=0 page_w=0 page_h=0
# A window gone since the search fails the read and is passed over (wait_until looks again); the
# read's output is parsed, never run, and a window is taken only with all four values.
find_page_window() { # least width
  local id geometry key value x y width height
  for id in $(xdotool search --name '^VARNEL KORVANE$' 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
    x="" y="" width=0 height=""
    while IFS='=' read -r key value; do
      [[ $value =~ ^[0-9]+$ ]] || continue
      case "$key" in X) x=$value ;; Y) y=$value ;; WIDTH) width=$value ;; HEIGHT) height=$value ;; esac
    done <<<"$geometry"
    if [ -n "$x" ] && [ -n "$y" ] && [ -n "$height" ] && [ "$width" -ge "$1" ]; then
      page_x=$x page_y=$y page_w=$width page_h=$height
      return 0
    fi
  done
  return 1
}

# A control changes once when the pointer enters or leaves it: the pointer stays in the
# display's corner, off the window, but for the click.
park_pointer() {
  local size width="" height=""
  size=$(xdotool getdisplaygeometry 2>/dev/null) && read -r width height <<<"$size"
  [[ $width =~ ^[0-9]+$ && $height =~ ^[0-9]+$ ]] || { echo "the display's size could not be read"; return 1; }
  xdotool mousemove $(( width - 1 )) $(( height - 1 )) || { echo "the pointer could not be moved to the display's corner"; return 1; }
}

shoot_page() { # file
  import -window root -crop "${page_w}x${page_h}+${page_x}+${page_y}" +repage "$1" 2>/dev/null
}

# The number of pixels that differ; fails when the images cannot be compared or are the same.
pixels_differ() { # image, image
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null) || true
  count=${count%% *}
  [[ $count =~ ^[0-9.e+]+$ ]] && [ "$count" != 0 ] && echo "$count"
}

# Shoots the page into the file, and prints how many pixels differ from the earlier shot.
shot_differs() { # earlier, file
  shoot_page "$2" && pixels_differ "$1" "$2"
}

# The page's window is looked up again each time: the one found first may have gone since.
painted() { # least width, file: a shot of more than one colour
  find_page_window "$1" && shoot_page "$2" && [ "$(convert "$2" -format %k info: 2>/dev/null || echo 0)" -gt 1 ]
}

# The stand-in's answer in the running program, its first line "ok" dropped; fails on an error.
varnel_usb() { # command...
  local log="$build_abs/varnel_usb.log"
  wine "$bin_dir/varnel-usb.exe" "$@" >"$log.raw" 2>&1 || true
  tr -d '\r' <"$log.raw" >"$log"
  [ "$(head -n 1 "$log")" = ok ] && sed -n '2p' "$log"
}

device_byte_is() { # device, address, offset, value (two hex digits)
  [ "$(varnel_usb peek "$1" "$2" "$3" 1)" = "$4" ]
}

page_alive() { # model, serial, page width, button x, button y, message address, field offset
  local model=$1 serial=$2 width=$3 button_x=$4 button_y=$5 address=$6 offset=$7
  local shots="$build_abs/alive-$model" count
  rm -rf "$shots"
  mkdir -p "$shots"
  wait_until "$wait_limit" find_page_window $(( width / 2 )) || { echo "no page window on the display"; return 1; }
  wait_until "$wait_limit" painted $(( width / 2 )) "$shots/first.png" || { echo "the page drew nothing"; return 1; }
  # The meters: every tick changes them on the device, a live page shows it.
  count=$(wait_until "$wait_limit" shot_differs "$shots/first.png" "$shots/second.png") \
    || { echo "$model page: no pixel changed in $wait_limit s (the page does not poll or is not painted)"; return 1; }
  echo "$model page: $count pixels changed between two screenshots"
  count=$(wait_until "$wait_limit" shot_differs "$shots/second.png" "$shots/third.png") \
    || { echo "$model page: nothing changed after the first change"; return 1; }
  echo "$model page: $count pixels changed between the next two"

  # The click: MUTE is off on the device, the click's write reaches it, and the page shows it.
  device_byte_is "$serial" "$address" "$offset" 00 || { echo "$model: MUTE is not off on the device"; return 1; }
  # The page keeps its aspect ratio: one scale for both axes.
  local x=$(( page_x + button_x * page_w / width )) y=$(( page_y + button_y * page_w / width ))
  local crop="60x24+$(( x - page_x - 30 ))+$(( y - page_y - 12 ))"
  shoot_page "$shots/before-click.png"
  xdotool mousemove "$x" "$y" click 1 || { echo "$model: no click on MUTE at $x,$y"; return 1; }
  park_pointer || return 1
  wait_until "$wait_limit" device_byte_is "$serial" "$address" "$offset" 01 \
    || { echo "$model: the click on MUTE did not reach the device"; return 1; }
  echo "$model: the click on MUTE reached the device ($address byte $offset: 00 -> 01)"
  button_changed() {
    shoot_page "$shots/after-click.png" || return 1
    convert "$shots/before-click.png" -crop "$crop" +repage "$shots/button-before.png"
    convert "$shots/after-click.png" -crop "$crop" +repage "$shots/button-after.png"
    count=$(pixels_differ "$shots/button-before.png" "$shots/button-after.png")
  }
  wait_until "$wait_limit" button_changed || { echo "$model: MUTE looks the same after the click"; return 1; }
  echo "$model: MUTE shows the change ($count pixels of the button)"
}

smoke_run() { # model, product id, serial, page width, page height, MUTE x, MUTE y, address, offset
  local model=$1 pid=$2 serial=$3 page_width=$4 page_height=$5
  local program log="$build_abs/smoke_wine_$model.log" alive=0
  program="$(winpath "$bin_dir/VARNEL KORVANE.exe")"
  plug_usb_device "USB\\VID_E4B9&PID_$pid\\$serial" || { echo "cannot plug the emulated $model"; return 1; }
  local go="$build_abs/smoke-go" screenshot="$build_abs/varnel-korvane-wine-$model.png"
  rm -f "$go" "$screenshot"
  : >"$log.raw"
  run_env=(VARNEL_STANDIN_DEVICES="$model serial=$serial")
  park_pointer || return 1
  # The runner waits a minute for the window and reports it (or that none came): its report, not
  # a wait of this script's own, decides whether the page is checked.
  wine_logged "$log" "$bin_dir/wine_run.exe" window 60000 "$(winpath "$go")" "$program" &
  local runner=$!
  run_env=()
  while kill -0 "$runner" 2>/dev/null; do
    tr -d '\r' <"$log.raw" | grep -Eq '^wine_run: (window|no window|cannot start)' && break
    sleep 0.1
  done
  if tr -d '\r' <"$log.raw" | grep -q '^wine_run: window '; then
    page_alive "$model" "$serial" "$page_width" "$6" "$7" "$8" "$9" || alive=1
    import -window root "$screenshot" || true
  fi
  touch "$go"
  wait "$runner" || true
  grep -q '^wine_run: window "VARNEL KORVANE" ' "$log" || { echo "no main window"; return 1; }
  grep -q '^wine_run: exit code 0$' "$log" || return 1
  local width height
  read -r width height < <(sed -n 's/^wine_run: window "VARNEL KORVANE" \([0-9]*\)x\([0-9]*\)$/\1 \2/p' "$log")
  width=${width:-0} height=${height:-0}
  if [ "$width" -lt "$page_width" ] || [ "$height" -lt "$page_height" ] \
    || [ "$width" -gt $(( page_width + frame_slack )) ] || [ "$height" -gt $(( page_height + frame_slack )) ]; then
    echo "the main window ($width x $height) does not hold the $model page ($page_width x $page_height)"
    return 1
  fi
  echo "screenshot: $screenshot"
  return $alive
}

smoke_test() {
  if [ "${VARNEL_SMOKE_MAIN_WINDOW:-1}" != 1 ]; then
    run_to_exit "$build_abs/smoke_wine.log" 300000 "$(winpath "$bin_dir/VARNEL KORVANE.exe")"
    return
  fi
  register_standin_driver || { echo "cannot register the stand-in driver"; return 1; }
  write_quiet_settings "$wine_documents"
  # MUTE: Input 1's on the MARSK page (settings byte 29), the microphone's on the PELLO page
  # (settings byte 2); positions on the page at scale 1.
  smoke_run marsk 0005 MK0000AA0001 1304 730 68 338 0x0100 29 || return 1
  unplug_last_usb_device || { echo "cannot unplug the emulated marsk"; return 1; }
  smoke_run pello 0004 PL0000AA0001 773 396 96 350 0x0100 2
}

# The update path: the loopback update server runs here, on the Linux side, and the Windows
# test program finds it through the folder it serves from.
update_tests() {
  local folder="$build_abs/update-server" log="$build_abs/update_wine_tests.log" server rc=0
  rm -rf "$folder"
  mkdir -p "$folder"
  python3 tests/app/update/update_server.py "$folder" &
  server=$!
  for _ in $(seq 600); do
    [ -f "$folder/port" ] && break
    sleep 0.1
  done
  run_env=(VARNEL_TEST_UPDATE_SERVER_FOLDER="$(winpath "$folder")")
  run_to_exit "$log" 600000 "$(winpath "$bin_dir/update_wine_tests.exe")" || rc=1
  run_env=()
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  return $rc
}

check "installer tools" tools_tests
if [ -f "$bin_dir/platform_wine_tests.exe" ]; then
  check "platform layer" platform_tests
fi
if [ -f "$bin_dir/device_wine_tests.exe" ]; then
  check "device layer" run_to_exit "$build_abs/device_wine_tests.log" 300000 \
    "$(winpath "$bin_dir/device_wine_tests.exe")"
fi
if [ -f "$bin_dir/update_wine_tests.exe" ]; then
  check "update path" update_tests
fi
if [ -f "$bin_dir/preset_wine_tests.exe" ]; then
  check "presets" run_to_exit "$build_abs/preset_wine_tests.log" 300000 \
    "$(winpath "$bin_dir/preset_wine_tests.exe")"
fi
check "VARNEL KORVANE smoke test" smoke_test

if [ ${#failures[@]} -ne 0 ]; then
  echo "Wine checks failed: ${failures[*]}"
  exit 1
fi
echo "Wine checks passed"
