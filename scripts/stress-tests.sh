#!/usr/bin/env bash
# Runs the GUI test suites on a machine loaded on purpose, to find tests that depend on timing
# or on the order they run in.
#
# Each round takes a fresh random seed; every suite's test program is split into shards
# (GoogleTest's own sharding), and all shards of all suites run at once, each in random order
# (--gtest_shuffle with the round's seed), beside busy loops that keep every core working. The
# shards share one virtual X display, as the test command's ctest run does.
#
# Every failure is printed with its round, seed and the command that repeats that shard.
#
#   scripts/stress-tests.sh [-r ROUNDS] [-j JOBS] [-b BUSY] [-k] [-c] [SUITE...]
#
#   SUITE    ui, app, kit (the widget kit's tests of app), model, resources, device, platform;
#            default: ui app kit
#   -r N     rounds (default 3)
#   -j N     shards running at once, over all suites (default: twice the cores)
#   -b N     busy loops beside them (default: as many as cores)
#   -k       go on after a failed round (default: stop at the first)
#   -c       keep a core file of a shard that crashes (in its round's log folder)
#
# Build first (scripts/test.sh, or varnel_build from scripts/env.sh). Run it niced
# (nice -n 10 scripts/stress-tests.sh) on a shared machine. Logs go to
# $VARNEL_BUILD_DIR/stress/round-N/ (or $VARNEL_STRESS_LOGS/round-N/).
set -uo pipefail

usage() {
  sed -n '/^#   scripts/,/^#   -c/p' "$0" | sed 's/^# \{0,1\}//'
}

error() {
  echo "stress-tests.sh: $*" >&2
  echo "usage:" >&2
  usage >&2
  exit 2
}

is_count() { [[ "$1" =~ ^[1-9][0-9]*$ ]] && [ "${#1}" -le 6 ]; }

cores=$(nproc)
rounds=3
jobs=$((2 * cores))
busy=$cores
keep_going=0
keep_cores=0
suites=()
while [ $# -gt 0 ]; do
  case "$1" in
    -r | --rounds)
      [ $# -ge 2 ] || error "$1 needs a number of rounds"
      is_count "$2" || error "the number of rounds must be a whole number of 1 or more, not '$2'"
      rounds=$2
      shift 2
      ;;
    -j | --jobs)
      [ $# -ge 2 ] || error "$1 needs a number of shards"
      is_count "$2" || error "the number of shards must be a whole number of 1 or more, not '$2'"
      jobs=$2
      shift 2
      ;;
    -b | --busy)
      [ $# -ge 2 ] || error "$1 needs a number of busy loops"
      [[ "$2" =~ ^[0-9]+$ ]] && [ "${#2}" -le 4 ] || error "the number of busy loops must be a whole number, not '$2'"
      busy=$2
      shift 2
      ;;
    -k | --keep-going)
      keep_going=1
      shift
      ;;
    -c | --cores)
      keep_cores=1
      shift
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    -*) error "unknown option '$1'" ;;
    ui | app | kit | model | resources | device | platform)
      suites+=("$1")
      shift
      ;;
    *) error "unknown suite '$1' (known: ui app kit model resources device platform)" ;;
  esac
done
[ ${#suites[@]} -gt 0 ] || suites=(ui app kit)

cd "$(dirname "$0")/.."
source scripts/env.sh
case "$VARNEL_BUILD_DIR" in
  /*) build="$VARNEL_BUILD_DIR" ;;
  *) build="$(pwd)/$VARNEL_BUILD_DIR" ;;
esac
logs_root="${VARNEL_STRESS_LOGS:-$build/stress}"

# The test program of a suite, and the filter that picks its tests.
program_of() {
  case "$1" in
    ui) echo ui_tests ;;
    app | kit) echo app_tests ;;
    *) echo "$1_tests" ;;
  esac
}
# The widget kit's tests are the app suite's tests written in tests/app/toolkit: their test
# suites, by name, also under a parameter's prefix. The app suite leaves them to the kit.
kit_suites() {
  grep -ohE '^(TEST|TEST_F|TEST_P|TYPED_TEST)\(([A-Za-z0-9_]+),' tests/app/toolkit/*.cpp |
    sed -E 's/^[A-Z_]+\(([A-Za-z0-9_]+),/\1/' | sort -u
}
filter_of() {
  local pattern="" name
  case "$1" in
    kit | app)
      for name in $(kit_suites); do pattern+="${pattern:+:}$name.*:*/$name.*"; done
      if [ "$1" = kit ]; then echo "$pattern"; else echo "*-$pattern"; fi
      ;;
    *) echo "*" ;;
  esac
}

for suite in "${suites[@]}"; do
  [ -x "$build/tests/$(program_of "$suite")" ] ||
    { echo "stress-tests.sh: $build/tests/$(program_of "$suite") is not built: build first" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "stress-tests.sh: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 2; }

# Shards per suite: the jobs shared out by the suites' sizes (at least one each).
declare -A shards
declare -A filters
total=0
declare -A sizes
for suite in "${suites[@]}"; do
  filters[$suite]=$(filter_of "$suite")
  sizes[$suite]=$("$build/tests/$(program_of "$suite")" --gtest_list_tests --gtest_filter="${filters[$suite]}" |
    grep -c '^  ')
  total=$((total + sizes[$suite]))
done
for suite in "${suites[@]}"; do
  n=$((jobs * sizes[$suite] / (total > 0 ? total : 1)))
  [ "$n" -ge 1 ] || n=1
  shards[$suite]=$n
done

display_pid=""
busy_pids=()
declare -A shard_pid=()
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null; done
  busy_pids=()
}
cleanup() {
  local key
  for key in "${!shard_pid[@]}"; do kill "${shard_pid[$key]}" 2>/dev/null; done
  stop_busy
  if [ -n "$display_pid" ]; then kill "$display_pid" 2>/dev/null; wait "$display_pid" 2>/dev/null; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One virtual display for every shard, on a free display number.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
display_pid=$!
for _ in $(seq 1 200); do [ -s "$display_file" ] && break; sleep 0.05; done
[ -s "$display_file" ] || { echo "stress-tests.sh: the virtual display did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
rm -f "$display_file"

echo "stress: ${suites[*]}; $rounds round(s); $cores cores, $jobs shards at once beside $busy busy loop(s)"
for suite in "${suites[@]}"; do echo "  $suite: ${sizes[$suite]} tests in ${shards[$suite]} shard(s)"; done

failures=0
failed_rounds=0
for round in $(seq 1 "$rounds"); do
  seed=$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))
  logs="$logs_root/round-$round"
  rm -rf "$logs"
  mkdir -p "$logs"
  for _ in $(seq 1 "$busy"); do
    bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done

  shard_pid=()
  started=$(date +%s)
  # The machine's load, looked at every few seconds while the round runs.
  (while :; do cut -d' ' -f1 /proc/loadavg >>"$logs/load"; sleep 5; done) &
  sampler=$!
  for suite in "${suites[@]}"; do
    for index in $(seq 0 $((shards[$suite] - 1))); do
      (
        mkdir -p "$logs/$suite-$index" && cd "$logs/$suite-$index" || exit 1
        [ "$keep_cores" = 1 ] && ulimit -c unlimited
        export GTEST_TOTAL_SHARDS=${shards[$suite]} GTEST_SHARD_INDEX=$index
        exec timeout 1200 "$build/tests/$(program_of "$suite")" --gtest_shuffle --gtest_random_seed="$seed" \
          --gtest_filter="${filters[$suite]}" >"$logs/$suite-$index.log" 2>&1
      ) &
      shard_pid[$suite-$index]=$!
    done
  done

  round_failures=0
  for key in "${!shard_pid[@]}"; do
    wait "${shard_pid[$key]}"
    status=$?
    suite=${key%-*}
    index=${key##*-}
    log="$logs/$key.log"
    again="GTEST_TOTAL_SHARDS=${shards[$suite]} GTEST_SHARD_INDEX=$index xvfb-run -a $build/tests/$(program_of "$suite") --gtest_shuffle --gtest_random_seed=$seed --gtest_filter='${filters[$suite]}'"
    failed=$(grep -E '^\[  FAILED  \] [^ ]+ \([0-9]+ ms\)' "$log" | sed -E 's/^\[  FAILED  \] ([^ ]+) .*/\1/')
    if [ -n "$failed" ]; then
      for test in $failed; do
        echo "FAILED round $round seed $seed $suite: $test"
        round_failures=$((round_failures + 1))
      done
      echo "  log: $log"
      echo "  again: $again"
    elif [ "$status" -ne 0 ]; then
      last=$(grep -E '^\[ RUN      \]' "$log" | tail -n1 | sed -E 's/^\[ RUN      \] //')
      what="ended with status $status"
      [ "$status" -eq 124 ] && what="did not end within 1200 s"
      echo "FAILED round $round seed $seed $suite: shard $index $what${last:+ (last test started: $last)}"
      echo "  log: $log"
      for core in "$logs/$suite-$index"/core*; do [ -e "$core" ] && echo "  core: $core"; done
      echo "  again: $again"
      round_failures=$((round_failures + 1))
    fi
  done
  shard_pid=()
  kill "$sampler" 2>/dev/null
  wait "$sampler" 2>/dev/null
  stop_busy
  load=$(sort -g "$logs/load" | tail -n1)
  echo "round $round: seed $seed, $round_failures failure(s), $(($(date +%s) - started)) s, highest load $load"
  failures=$((failures + round_failures))
  if [ "$round_failures" -gt 0 ]; then
    failed_rounds=$((failed_rounds + 1))
    [ "$keep_going" = 1 ] || break
  fi
done

echo "stress: $failures failure(s) in $failed_rounds of the rounds run"
[ "$failures" -eq 0 ]
