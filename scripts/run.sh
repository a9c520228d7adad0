#!/usr/bin/env bash
# Installs what is missing, builds VARNEL KORVANE and starts it with the emulated devices
# of the stand-in driver (VARNEL_STANDIN_DEVICES, by default one MARSK and one PELLO).
# The English tooltip texts are put into the user's Documents folder when the user has none.
# Without a display it runs under a virtual one, saves a screenshot and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/env.sh
cmake -S . -B "$VARNEL_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$VARNEL_BUILD_DIR" -j "$VARNEL_JOBS" --target varnel_korvane varnel-usb

if installed=$(bash scripts/install-tooltips.sh); then
  if [ -n "$installed" ]; then echo "Tooltip texts installed: $installed"; fi
else
  echo "The tooltip texts could not be installed; the pages show no tooltips." >&2
fi

export VARNEL_STANDIN_DEVICES="${VARNEL_STANDIN_DEVICES:-marsk; pello}"
program="$PWD/$VARNEL_BUILD_DIR/bin/VARNEL KORVANE"
echo "Emulated devices: $VARNEL_STANDIN_DEVICES (change them while it runs with $VARNEL_BUILD_DIR/bin/varnel-usb)"
if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

screenshot="$PWD/$VARNEL_BUILD_DIR/varnel-korvane.png"
rm -f "$screenshot"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$1" "${@:3}" & pid=$!
  sleep "${VARNEL_SCREENSHOT_DELAY:-6}"
  import -window root "$2" || true
  # An interrupt ends the program the regular way.
  if kill -0 "$pid" 2>/dev/null; then kill -INT "$pid"; fi
  wait "$pid" 2>/dev/null || true
' _ "$program" "$screenshot" "$@"
if [ -f "$screenshot" ]; then
  echo "Screenshot of VARNEL KORVANE: $screenshot"
else
  echo "No screenshot was taken." >&2
  exit 1
fi
