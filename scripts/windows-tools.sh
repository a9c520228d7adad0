#!/usr/bin/env bash
# Cross-builds the installer tools plugscout and procstop for Windows x64 with MinGW-w64
# and runs their tests under Wine, in a fresh Wine prefix inside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
started=$(date +%s)

build_dir="${VARNEL_WIN_TOOLS_BUILD_DIR:-build-win-tools}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DVARNEL_TOOLS_ONLY=ON -DVARNEL_WITH_GUI=OFF -DVARNEL_WITH_TESTS=ON -DVARNEL_WITH_BENCHMARKS=OFF
cmake --build "$build_dir" -j "$VARNEL_JOBS"

bin_dir="$(cd "$build_dir/bin" && pwd)"
export WINEPREFIX="$(cd "$build_dir" && pwd)/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installers on first boot
rm -rf "$WINEPREFIX"
# Stop this prefix's Wine server (and only this one) however the script ends.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot --init >/dev/null 2>&1

# Wine's own exit status is not reliable: the test program reports every case and ends
# with a summary line, which decides.
log="$build_dir/tools_wine_tests.log"
wine "$bin_dir/tools_wine_tests.exe" "Z:${bin_dir//\//\\}" 2>&1 | tr -d '\r' | tee "$log" || true
echo "windows-tools: $(( $(date +%s) - started )) s"
grep -Eq '^tools_wine_tests: [0-9]+ passed, 0 failed$' "$log"
