#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# GUI tests run under a virtual display, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
source scripts/env.sh
varnel_build

cd "$VARNEL_BUILD_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure --timeout 600 -j "$VARNEL_JOBS"

# The suites again under AddressSanitizer, LeakSanitizer and UBSan, then the tests of the
# program's threads under ThreadSanitizer (a build folder of their own each).
cd "$OLDPWD"
bash scripts/sanitize.sh address thread

# The Windows programs, cross-built and checked under Wine.
bash scripts/windows.sh
