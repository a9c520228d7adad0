#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# GUI tests run under a virtual display, so no display is needed.
# Each step prints its wall and CPU time; a table of all steps ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
varnel_steps_collect
varnel_step setup bash scripts/setup.sh
varnel_step format bash scripts/format.sh --check
source scripts/env.sh
varnel_step build varnel_build

run_tests() {
  (cd "$VARNEL_BUILD_DIR" && xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --timeout 600 -j "$VARNEL_JOBS")
}
varnel_step tests run_tests

# The suites again under AddressSanitizer, LeakSanitizer and UBSan, then the tests of the
# program's threads under ThreadSanitizer (a build folder of their own each).
bash scripts/sanitize.sh address thread

# The Windows programs, cross-built and checked under Wine.
bash scripts/windows.sh
