#!/usr/bin/env bash
# Cross-builds the Windows x64 programs with MinGW-w64 into build-win/ ("VARNEL KORVANE.exe",
# plugscout.exe, procstop.exe and the Windows test programs) and runs the Wine checks in a
# fresh Wine prefix under a virtual display:
#   - the installer tools' tests,
#   - the Windows platform layer's tests,
#   - the update path's tests (against the loopback update server),
#   - the presets' tests (each in a temporary Documents folder),
#   - a smoke test of the main program: each page live under Wine with an emulated device.
#
# Environment:
#   VARNEL_WIN_BUILD_DIR          build folder (default build-win)
#   VARNEL_JOBS                   parallel build jobs
#   VARNEL_WIN_BUILD_ONLY=1       build only, no Wine checks
#   VARNEL_WIN_DELIVERABLES_ONLY=1  build only what is shipped or needed to try it by hand:
#                                 "VARNEL KORVANE.exe", plugscout.exe, procstop.exe, the
#                                 stand-in driver library and varnel-usb.exe; no test
#                                 programs, no Wine checks
#   VARNEL_SMOKE_MAIN_WINDOW=0    the smoke test only checks that the program starts and ends
#                                 by itself with exit code 0. By default it waits for the main
#                                 window with each page, checks that the page is alive (meters
#                                 that move, a click that reaches the emulated device), saves a
#                                 screenshot, then asks the program to end and checks that it
#                                 ends with exit code 0.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
source scripts/steps.sh

build_dir="${VARNEL_WIN_BUILD_DIR:-build-win}"

deliverables_only="${VARNEL_WIN_DELIVERABLES_ONLY:-0}"

windows_build() {
  local deps_dir
  deps_dir=$(bash scripts/windows-deps.sh | tail -n 1)
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
    -DVARNEL_WINDOWS_DEPS_DIR="$deps_dir" -DVARNEL_WARNINGS_AS_ERRORS="$VARNEL_WERROR" \
    -DVARNEL_WITH_GUI=ON -DVARNEL_WITH_TESTS=ON -DVARNEL_WITH_BENCHMARKS=OFF >/dev/null
  if [ "$deliverables_only" = 1 ]; then
    cmake --build "$build_dir" -j "$VARNEL_JOBS" --target varnel_korvane plugscout procstop tusbaudio_standin varnel-usb
  else
    cmake --build "$build_dir" -j "$VARNEL_JOBS"
  fi
}
varnel_step "Windows build" windows_build

if [ "${VARNEL_WIN_BUILD_ONLY:-0}" = 1 ] || [ "$deliverables_only" = 1 ]; then
  exit 0
fi

export VARNEL_WIN_BUILD_DIR="$build_dir"
varnel_step "Wine checks" xvfb-run -a -s "-screen 0 1920x1080x24" bash scripts/windows-wine-checks.sh
