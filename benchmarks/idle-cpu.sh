#!/usr/bin/env bash
# The idle CPU use of VARNEL KORVANE with emulated devices: starts the built program under a
# virtual display with the given device list (VARNEL_STANDIN_DEVICES syntax), lets it settle,
# and prints its CPU time over the measuring period as a share of one core.
#   bash benchmarks/idle-cpu.sh "marsk" 30
#   bash benchmarks/idle-cpu.sh "pello fw=1.0.7" [seconds]
# The program runs with settings of its own in which the automatic update check (a server
# query 30 s after a page opened) is off, so the period may be of any length.
set -euo pipefail
cd "$(dirname "$0")/.."
devices="${1:-marsk; pello}"
seconds="${2:-30}"
settle="${VARNEL_IDLE_SETTLE:-6}"
program="$PWD/${VARNEL_BUILD_DIR:-build}/bin/VARNEL KORVANE"
[ -x "$program" ] || { echo "idle-cpu: build the program first ($program)" >&2; exit 1; }

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" VARNEL_STANDIN_DEVICES="$devices" VARNEL_STANDIN_CONTROL=off
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
settings="$home/Documents/VARNEL/KORVANE/VARNEL KORVANE.settings"
mkdir -p "$(dirname "$settings")"
cat >"$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="general.automaticUpdates" val="0"/>
  <VALUE name="general.onboardingDidNotRunYet" val="0"/>
</PROPERTIES>
XML

xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$1" & pid=$!
  sleep "$2"
  cpu() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
  start=$(cpu); sleep "$3"; end=$(cpu)
  kill -INT "$pid"; wait "$pid" 2>/dev/null || true
  awk -v t=$((end - start)) -v hz="$(getconf CLK_TCK)" -v s="$3" -v d="$4" \
    "BEGIN { printf \"idle CPU with %s: %.2f %% of one core over %d s\n\", d, 100 * t / hz / s, s }"
' _ "$program" "$settle" "$seconds" "$devices"
