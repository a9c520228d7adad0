#!/usr/bin/env bash
# Installs what is missing, builds VARNEL KORVANE and starts it.
# Without a display it runs under a virtual one and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/env.sh
varnel_build --target varnel_korvane

program="$PWD/$VARNEL_BUILD_DIR/bin/VARNEL KORVANE"
if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

screenshot="$PWD/$VARNEL_BUILD_DIR/varnel-korvane.png"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$1" & pid=$!
  sleep "${VARNEL_SCREENSHOT_DELAY:-6}"
  import -window root "$2" || true
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  wait "$pid" 2>/dev/null || true
' _ "$program" "$screenshot"
echo "Screenshot of VARNEL KORVANE: $screenshot"
