#!/usr/bin/env bash
# The test suites under the sanitizers (scripts/test.sh runs this after the normal tests):
#   build-asan  the device, model, app and ui suites and the fuzz corpora's replays with
#               AddressSanitizer, LeakSanitizer and UBSan;
#   build-tsan  the tests of the program's threads (hot-plug watcher and its hand-over to the
#               message thread, the flashing thread, asynchronous firmware updates) with
#               ThreadSanitizer.
# Only these test programs are built; ccache keeps a rebuild short. GUI tests run under a virtual
# display. A finding fails the test that shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

configure() { # build-dir sanitizer
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_SANITIZE="$2" \
    -DVARNEL_WARNINGS_AS_ERRORS="$VARNEL_WERROR" -DVARNEL_WITH_BENCHMARKS=OFF > /dev/null
}

run_tests() { # build-dir ctest-arguments...
  local dir="$1"
  shift
  (cd "$dir" && xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --timeout 900 -j "$VARNEL_JOBS" "$@")
}

asan_targets=(device_tests model_tests app_tests ui_tests)
for name in dfu_file usb_device_path config_descriptor marsk_device pello_device preset_file tooltip_file \
            translation_file settings_file update_answer; do
  asan_targets+=("fuzz_${name}_replay")
done
configure build-asan address
cmake --build build-asan -j "$VARNEL_JOBS" --target "${asan_targets[@]}"
# Every test of these programs; the suites' labels are their names, the replays' "fuzz_replay".
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  run_tests build-asan -L '^(device_tests|model_tests|app_tests|ui_tests|fuzz_replay)$'

# The threads: the hot-plug watcher (device), its hand-over to the message thread and the main
# component on the emulated bus (app), the flashing thread (app) and asynchronous updates (device).
configure build-tsan thread
cmake --build build-tsan -j "$VARNEL_JOBS" --target device_tests app_tests
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}" \
  run_tests build-tsan -L '^(device_tests|app_tests)$' \
  -R '(HotPlug|UsbDetection|FirmwareUpdate|UpdateThread|MessageThreadHandover|MainComponentBus)'
