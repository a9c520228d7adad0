#!/usr/bin/env bash
# Fuzzing of every reader of outside input (the targets in fuzz/).
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   build the targets with clang, libFuzzer,
#                                                AddressSanitizer and UBSan (build-fuzz/) and run
#                                                them, several at a time, SECONDS each (default 60)
#   bash scripts/fuzz.sh seeds                   write the seed corpora that the program, its
#                                                stand-in devices and dfu-suffix make
#
# Environment: VARNEL_FUZZ_JOBS targets at a time (default 3, one core each, at nice 10: the
# machine is shared); VARNEL_FUZZ_RUNS stops a target after that many executions;
# VARNEL_FUZZ_BUILD_DIR (default build-fuzz).
#
# Inputs that reach new code collect in build-fuzz/corpus/<target>; a crash stops its target and
# leaves its reproducer in build-fuzz/crashes/<target>. Keep a reproducer with its fix in
# tests/fuzz/reproducers/<target>: the normal test run replays it (and the seeds in
# tests/fuzz/corpus/<target>).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

targets=(dfu_file usb_device_path config_descriptor marsk_device pello_device preset_file tooltip_file
         translation_file settings_file update_answer plugscout_sysfs)

if [ "${1:-}" = seeds ]; then
  varnel_build
  "$VARNEL_BUILD_DIR/fuzz/fuzz_write_seeds" tests/fuzz/corpus
  # Real DFU files: images with the suffix dfu-suffix adds (MARSK 2.2.4, PELLO 1.0.6, the smallest file).
  dfu=tests/fuzz/corpus/dfu_file
  mkdir -p "$dfu"
  make_dfu() { # name bytes vendor product bcd
    python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 37 + 11) & 0xFF for i in range($2)))" > "$dfu/$1"
    dfu-suffix -a "$dfu/$1" -v "$3" -p "$4" -d "$5" > /dev/null
    echo "$dfu/$1"
  }
  make_dfu marsk-2.2.4.dfu 200 0xE4B9 0x0005 0x0224
  make_dfu pello-1.0.6.dfu 120 0xE4B9 0x0004 0x0106
  make_dfu smallest.dfu 64 0xE4B9 0x000B 0x0100
  exit 0
fi

seconds="${1:-60}"
shift || true
if [ $# -gt 0 ]; then targets=("$@"); fi
build="${VARNEL_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${VARNEL_FUZZ_JOBS:-3}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVARNEL_FUZZING=ON \
  -DVARNEL_WITH_TESTS=OFF -DVARNEL_WITH_BENCHMARKS=OFF > /dev/null
cmake --build "$build" -j "$VARNEL_JOBS" --target "${targets[@]/#/fuzz_}"

run_target() {
  local name="$1" build="$2" seconds="$3"
  local corpus="$build/corpus/$name" crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  local inputs=("$corpus" "tests/fuzz/corpus/$name")
  if [ -d "tests/fuzz/reproducers/$name" ]; then inputs+=("tests/fuzz/reproducers/$name"); fi
  local runs=()
  if [ -n "${VARNEL_FUZZ_RUNS:-}" ]; then runs=("-runs=$VARNEL_FUZZ_RUNS"); fi
  nice -n 10 "$build/fuzz/fuzz_$name" -max_total_time="$seconds" "${runs[@]}" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "${inputs[@]}" > "$build/logs/$name.log" 2>&1 || true
}
export -f run_target

# The targets that read files write every input into a temporary folder: in memory if possible.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# The device and preset targets build a parameter tree per input: AddressSanitizer's filling of
# new blocks and its large quarantine would take most of their time.
export ASAN_OPTIONS="${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=64:malloc_context_size=10}"

started=$(date +%s)
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {} "$build" "$seconds"

echo
printf '%-20s %14s %10s %8s %8s\n' target executions exec/s corpus crashes
failed=0
for name in "${targets[@]}"; do
  log="$build/logs/$name.log"
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}' | tail -1)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | awk '{print $2}' | tail -1)
  # Reproducers written during this run.
  crashes=$(find "$build/crashes/$name" -type f -newermt "@$started" | wc -l)
  corpus=$(find "$build/corpus/$name" -type f | wc -l)
  printf '%-20s %14s %10s %8s %8s\n' "$name" "${executions:-?}" "${rate:-?}" "$corpus" "$crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$executions" ]; then failed=1; fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a target crashed or did not run; see $build/logs and $build/crashes"
  exit 1
fi
