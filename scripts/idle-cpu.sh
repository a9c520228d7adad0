#!/usr/bin/env bash
# What VARNEL KORVANE costs while it runs beside the user's work, and how long it takes to show
# its page. Each round starts, one after another, the built program with an emulated MARSK, with
# an emulated PELLO, with no device, and the two pages again to be minimised, each in a virtual
# display of its own with a window manager; it notes when each one shows its first frame (the
# program logs it), minimises the last two, lets them settle and then reads the processor time
# (user and system) of all of them over the same period. The machine may be shared: compare the
# pages with the program without a device measured in the same round, and repeat rounds.
#   bash scripts/idle-cpu.sh [SECONDS [ROUNDS]]      (default 20 s, 3 rounds)
# Prints each program's share of one core, its ratio to the program without a device and the
# points it adds, per round and as minimum / median / maximum over the rounds, and the time from
# start to the first frame. The programs run with settings of their own (no first-run tour, no
# automatic update check) and without the stand-in's control socket.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/quiet-settings.sh
seconds="${1:-20}"
rounds="${2:-3}"
settle="${VARNEL_IDLE_SETTLE:-5}"
build_dir="${VARNEL_BUILD_DIR:-build}"
[[ "$build_dir" = /* ]] || build_dir="$PWD/$build_dir"
program="$build_dir/bin/VARNEL KORVANE"
[ -x "$program" ] || { echo "idle-cpu: build the program first ($program)" >&2; exit 1; }
for tool in Xvfb openbox xdotool xprop python3; do
    command -v "$tool" >/dev/null || { echo "idle-cpu: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done

# name|devices|minimised
cases=("none|none|no" "marsk|marsk|no" "pello|pello|no" "marsk-minimised|marsk|yes" "pello-minimised|pello|yes")

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of a process in clock ticks. The program's name holds a space, so the fields are
# counted after the last ')': state is the first, utime the 12th, stime the 13th.
cpu_ticks() {
    local stat
    stat="$(cat "/proc/$1/stat")"
    stat="${stat##*) }"
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

start_case() { # dir devices -> case_display case_pid case_t0
    local dir="$1" devices="$2" display
    write_quiet_settings "$dir/home/Documents"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
    display=":$(cat "$dir/display")"
    DISPLAY="$display" openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
    # The framework tells a minimised window by its WM_STATE, an atom it looks up only if it exists
    # when the program starts; on a desktop it does (the window manager manages other windows), on
    # a fresh virtual display it may not yet: it is made here.
    DISPLAY="$display" xprop -root -f WM_STATE 32c -set WM_STATE 0
    DISPLAY="$display" xprop -root -remove WM_STATE
    case_display="$display"
    case_t0="$(date +%s.%N)"
    (
        cd "$dir"
        export HOME="$dir/home" DISPLAY="$display" VARNEL_STANDIN_DEVICES="$devices" VARNEL_STANDIN_CONTROL=off
        unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
        exec "$program" >"$dir/log" 2>&1
    ) &
    case_pid=$!
    pids+=("$case_pid")
}

# Seconds from t0 to the logged first frame, once the log has it (30 s at most).
start_seconds() { # log t0
    for _ in $(seq 600); do
        if grep -q 'first frame shown' "$1" 2>/dev/null; then
            python3 - "$1" "$2" <<'PY'
import datetime, re, sys
line = next(l for l in open(sys.argv[1], errors="replace") if "first frame shown" in l)
stamp = re.search(r"\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+)\]", line).group(1)
shown = datetime.datetime.strptime(stamp, "%Y-%m-%d %H:%M:%S.%f").timestamp()
print(f"{shown - float(sys.argv[2]):.3f}")
PY
            return
        fi
        sleep 0.05
    done
    echo "nan"
}

# 0 when the window named VARNEL KORVANE is minimised, 1 when it is not, 2 when no such window
# could be read for 10 s. A window gone since the search (any failed read) is not the one: the
# search looks again.
is_minimised() { # display
    local window state seen=0
    for _ in $(seq 200); do
        for window in $(DISPLAY="$1" xdotool search --name '^VARNEL KORVANE$' 2>/dev/null); do
            state="$(DISPLAY="$1" xprop -id "$window" WM_STATE 2>/dev/null)" || continue
            seen=1
            grep -q Iconic <<<"$state" && return 0
        done
        [ "$seen" = 1 ] && return 1
        sleep 0.05
    done
    return 2
}

minimise() { # display
    local window asked=0 state
    for _ in $(seq 200); do
        for window in $(DISPLAY="$1" xdotool search --onlyvisible --name '^VARNEL KORVANE$' 2>/dev/null); do
            # A window gone since the search fails the request and is passed over.
            DISPLAY="$1" xdotool windowminimize "$window" 2>/dev/null && asked=1
        done
        # Once asked, the window manager minimises it in its own time (it is then no longer
        # visible, so it is not looked for among the visible ones).
        if [ "$asked" = 1 ]; then
            state=0
            is_minimised "$1" || state=$?
            [ "$state" = 0 ] && return 0
            [ "$state" = 2 ] && break
        fi
        sleep 0.05
    done
    echo "idle-cpu: the window on $1 did not minimise" >&2
    return 1
}

results="$work/results"
for round in $(seq "$rounds"); do
    declare -A display=() pid=() started=()
    for entry in "${cases[@]}"; do
        IFS='|' read -r name devices minimised <<<"$entry"
        dir="$work/$round-$name"
        start_case "$dir" "$devices"
        display[$name]="$case_display"
        pid[$name]="$case_pid"
        started[$name]="$(start_seconds "$dir/log" "$case_t0")"
        [ "$minimised" = yes ] && minimise "${display[$name]}"
    done
    sleep "$settle"
    declare -A before=()
    for name in "${!pid[@]}"; do before[$name]="$(cpu_ticks "${pid[$name]}")"; done
    load="$(cut -d' ' -f1-3 /proc/loadavg)"
    sleep "$seconds"
    for name in "${!pid[@]}"; do
        if [[ "$name" = *-minimised ]] && ! is_minimised "${display[$name]}"; then
            echo "idle-cpu: round $round: $name did not stay minimised" >&2
        fi
        after="$(cpu_ticks "${pid[$name]}")"
        echo "$round $name $((after - before[$name])) ${started[$name]} $load" >>"$results"
    done
    for name in "${!pid[@]}"; do kill -INT "${pid[$name]}" 2>/dev/null || true; done
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pids=()
    unset display pid started before
done

python3 - "$results" "$seconds" "$(getconf CLK_TCK)" <<'PY'
import statistics, sys
path, seconds, hz = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
order = ["none", "marsk", "pello", "marsk-minimised", "pello-minimised"]
rounds = {}
for line in open(path):
    r, name, ticks, start, *load = line.split()
    rounds.setdefault(int(r), {})[name] = (100.0 * int(ticks) / hz / seconds, float(start), " ".join(load))
def spread(values):
    values = [v for v in values if v == v]
    if not values:
        return "n/a"
    return f"{min(values):6.2f} {statistics.median(values):6.2f} {max(values):6.2f}"
print(f"Share of one core over {seconds:g} s per program; ratio and added points against the program "
      "without a device in the same round; start = seconds to the first frame.")
for r in sorted(rounds):
    got = rounds[r]
    base = got["none"][0]
    print(f"round {r} (load average {got['none'][2]})")
    for name in order:
        cpu, start, _ = got[name]
        print(f"  {name:16} {cpu:6.2f} %  x{cpu / base:5.2f}  {cpu - base:+6.2f} points  start {start:5.2f} s")
print("over the rounds (min median max)")
print(f"  {'':16} {'% of a core':>20}   {'ratio':>20}   {'added points':>20}   {'start s':>20}")
for name in order:
    cpu = [rounds[r][name][0] for r in rounds]
    ratio = [rounds[r][name][0] / rounds[r]["none"][0] for r in rounds]
    added = [rounds[r][name][0] - rounds[r]["none"][0] for r in rounds]
    start = [rounds[r][name][1] for r in rounds]
    print(f"  {name:16} {spread(cpu):>20}   {spread(ratio):>20}   {spread(added):>20}   {spread(start):>20}")
PY
