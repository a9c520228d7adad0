# Times the steps of the build and test scripts (sourced). Each step prints its wall time, the
# CPU time of its processes (user + system) and the load average when it started; with
# VARNEL_STEP_LOG set (scripts/test.sh sets it) the step also goes to that file, for the
# summary at the end of the run.
#   varnel_step "name" command [arguments...]
# A step whose command fails ends the script (set -e); it is logged as failed on the way out.

_varnel_step_name=""

# CPU seconds (user + system) of this shell's finished child processes and of the children they
# waited for (from /proc: fields 16 and 17 after the command's name, in clock ticks). Processes
# that leave their parent to run on (Wine's server and its services) are not counted.
_varnel_children_cpu() {
  awk -v ticks="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.1f", ($14 + $15) / ticks }' "/proc/$$/stat"
}

_varnel_step_record() { # status
  local wall cpu
  wall=$(awk -v a="$_varnel_step_started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  cpu=$(awk -v a="$_varnel_step_cpu" -v b="$(_varnel_children_cpu)" 'BEGIN { printf "%.1f", b - a }')
  echo "== step '$_varnel_step_name' $1: ${wall} s wall, ${cpu} s CPU, load ${_varnel_step_load} at its start"
  if [ -n "${VARNEL_STEP_LOG:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\n' "$_varnel_step_name" "$wall" "$cpu" "$_varnel_step_load" "$1" >> "$VARNEL_STEP_LOG"
  fi
  _varnel_step_name=""
}

_varnel_step_on_exit() {
  if [ -n "$_varnel_step_name" ]; then _varnel_step_record failed; fi
  if [ -n "${_varnel_steps_owner:-}" ]; then _varnel_step_summary; fi
}
trap _varnel_step_on_exit EXIT

varnel_step() { # name command [arguments...]
  _varnel_step_name=$1
  shift
  _varnel_step_started=$EPOCHREALTIME
  _varnel_step_cpu=$(_varnel_children_cpu)
  _varnel_step_load=$(cut -d ' ' -f 1 /proc/loadavg)
  echo "== step '$_varnel_step_name' (load $_varnel_step_load)"
  "$@"
  _varnel_step_record done
}

# Makes this script the one that collects the steps of its own and of the scripts it runs, and
# prints their table when it ends, however it ends.
varnel_steps_collect() {
  _varnel_steps_owner=1
  VARNEL_STEP_LOG=$(mktemp)
  export VARNEL_STEP_LOG
  _varnel_ccache_before=$(_varnel_ccache_counts)
}

# Compiles that the compiler cache answered and those it did not, so far.
_varnel_ccache_counts() {
  command -v ccache > /dev/null || return 0
  ccache --print-stats 2> /dev/null | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    END { print hits + 0, misses + 0 }'
}

# The table of the steps, with each one's share of the whole wall time.
_varnel_step_summary() {
  [ -s "$VARNEL_STEP_LOG" ] || return 0
  awk -F '\t' '
    { name[NR] = $1; wall[NR] = $2; cpu[NR] = $3; load[NR] = $4; state[NR] = $5; total += $2; totalCpu += $3 }
    END {
      printf "\n%-32s %9s %7s %9s %7s\n", "step", "wall (s)", "share", "CPU (s)", "load"
      for (i = 1; i <= NR; i++)
        printf "%-32s %9.1f %6.1f%% %9.1f %7s%s\n", name[i], wall[i], (total > 0 ? 100 * wall[i] / total : 0),
               cpu[i], load[i], state[i] == "done" ? "" : "  (" state[i] ")"
      printf "%-32s %9.1f %6.1f%% %9.1f  (%.1f min on %d cores)\n", "all steps", total, 100, totalCpu, total / 60, cores
    }' cores="$(nproc)" "$VARNEL_STEP_LOG"
  local before after hits0 misses0 hits1 misses1
  before=$_varnel_ccache_before
  after=$(_varnel_ccache_counts)
  if [ -n "$before" ] && [ -n "$after" ]; then
    read -r hits0 misses0 <<< "$before"
    read -r hits1 misses1 <<< "$after"
    echo "compiler cache (every build on this machine meanwhile): $((hits1 - hits0)) hits, $((misses1 - misses0)) misses"
  fi
  rm -f "$VARNEL_STEP_LOG"
}
