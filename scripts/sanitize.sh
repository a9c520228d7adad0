#!/usr/bin/env bash
# The test suites under the sanitizers (scripts/test.sh runs this after the normal tests):
#   build-asan  every suite (platform, device, model, resources, app, ui with its fault soak), the
#               fuzz corpora's replays and the whole program's smoke test with AddressSanitizer,
#               LeakSanitizer and UBSan;
#   build-tsan  the platform and device suites and the app tests of the program's threads
#               (app_thread_tests: hot-plug reports and their hand-over to the message thread,
#               downloads, the flashing thread) with ThreadSanitizer.
# Only these test programs (and, for the smoke test, the program) are built, at -O1; ccache keeps a
# rebuild short. Each program runs as a few processes (GoogleTest shards) rather than one
# process per test: an instrumented process takes a second to start. A finding fails the program that shows it and prints its log.
#   bash scripts/sanitize.sh [address|thread]...   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
source scripts/steps.sh
root=$(pwd)

# Configures a build folder for one sanitizer and builds the given targets (and nothing else).
build() { # build-dir sanitizer targets...
  local dir=$1 sanitizer=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_SANITIZE="$sanitizer" \
    -DVARNEL_WARNINGS_AS_ERRORS="$VARNEL_WERROR" -DVARNEL_WITH_BENCHMARKS=OFF > /dev/null
  cmake --build "$dir" -j "$VARNEL_JOBS" --target $(printf '%s\n' "$@" | sort -u)
}

# Runs one shard of a test program; a failed shard leaves its log behind. The log's name counts
# the entries: a program listed twice (with two filters) keeps a log per entry.
run_shard() { # log-dir entry-number program shard shards [gtest-arguments...]
  local logs=$1 number=$2 program=$3 shard=$4 shards=$5
  shift 5
  local log="$logs/$number-$(basename "$program").$shard.log"
  if (cd "$(dirname "$program")" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
    timeout 900 "./$(basename "$program")" --gtest_brief=1 "$@") > "$log" 2>&1; then
    rm -f "$log"
  else
    echo "FAILED: $(basename "$program")${*:+ $*} shard $((shard + 1))/$shards" >> "$logs/failed"
  fi
}

# Runs test programs, VARNEL_JOBS processes at a time, under one virtual display.
run_programs() { # build-dir shards gtest-arguments -- programs...
  local dir=$1 shards=$2 arguments=()
  shift 2
  while [ "$1" != -- ]; do
    arguments+=("$1")
    shift
  done
  shift
  local logs="$root/$dir/sanitizer-logs"
  rm -rf "$logs" && mkdir -p "$logs"
  local number=0
  for entry in "$@"; do
    number=$((number + 1))
    # PROGRAM or PROGRAM:FILTER; a positive filter's tests run in one process of their own.
    local program=${entry%%:*} filter=() count=$shards
    if [[ "$entry" == *:* ]]; then
      filter=("--gtest_filter=${entry#*:}")
      [[ "${entry#*:}" == -* ]] || count=1
    fi
    [[ "$program" == tests/* ]] || count=1 # the fuzz replays take a moment each
    for ((shard = 0; shard < count; shard++)); do
      while [ "$(jobs -rp | wc -l)" -ge "$VARNEL_JOBS" ]; do wait -n || true; done
      run_shard "$logs" "$number" "$root/$dir/$program" "$shard" "$count" "${arguments[@]}" "${filter[@]}" &
    done
  done
  wait
  if [ -f "$logs/failed" ]; then
    for log in "$logs"/*.log; do
      echo "===== $log"
      cat "$log"
    done
    cat "$logs/failed"
    return 1
  fi
}

if [ "${1:-}" = run ]; then # (inside the virtual display)
  shift
  run_programs "$@"
  exit
fi

under_display() {
  xvfb-run -a -s "-screen 0 1920x1080x24" bash scripts/sanitize.sh run "$@"
}

fuzz_replays=()
for name in dfu_file usb_device_path config_descriptor marsk_device pello_device preset_file tooltip_file \
            translation_file settings_file update_answer; do
  fuzz_replays+=("fuzz/fuzz_${name}_replay")
done

address() {
  # The fault soak is the longest program: it starts first, in a process of its own, so that it
  # does not end last. The hostile update server's test checks that nothing but the download
  # lands in the (temporary) home: it runs in a process of its own, where no earlier test saves
  # settings.
  local programs=("tests/ui_tests:*FaultSoak*" "tests/ui_tests:-*FaultSoak*" tests/device_tests tests/model_tests
                  "tests/app_tests:-HostileUpdateServer.*" "tests/app_tests:HostileUpdateServer.*"
                  tests/platform_tests tests/resources_tests "${fuzz_replays[@]}")
  local targets=("${programs[@]%%:*}")
  varnel_step "address sanitizer build" build build-asan address varnel_korvane "${targets[@]##*/}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
  varnel_step "address sanitizer run" address_run "${programs[@]}"
}

address_run() { # programs...
  under_display build-asan "$VARNEL_JOBS" -- "$@"
  # The whole program: its window, a second start, the tray's Quit and a clean exit.
  bash tests/program/smoke.sh "build-asan/bin/VARNEL KORVANE" app/Instance.h build-asan/tests/program
}

thread() {
  # The platform and device suites whole (the stand-in bus's control server, the hot-plug
  # watcher, asynchronous firmware updates); of the app suite, the tests that run threads. The
  # hostile update server's test runs in a process of its own, as in the address step.
  local programs=(tests/platform_tests tests/device_tests "tests/app_thread_tests:-HostileUpdateServer.*"
                  "tests/app_thread_tests:HostileUpdateServer.*")
  local targets=("${programs[@]%%:*}")
  varnel_step "thread sanitizer build" build build-tsan thread "${targets[@]##*/}"
  export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/sanitizers/tsan.supp}"
  # With address space randomisation, ThreadSanitizer stops on recent kernels ("unexpected memory
  # mapping"): the tests run with it off where the system lets a process turn it off.
  local no_aslr=()
  if setarch -R true 2> /dev/null; then no_aslr=(setarch -R); fi
  varnel_step "thread sanitizer run" "${no_aslr[@]}" xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash scripts/sanitize.sh run build-tsan 3 -- "${programs[@]}"
}

[ $# -gt 0 ] || set -- address thread
for sanitizer in "$@"; do
  case "$sanitizer" in
    address | thread) "$sanitizer" ;;
    *) echo "usage: $0 [address|thread]..." >&2 && exit 2 ;;
  esac
done
