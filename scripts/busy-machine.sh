#!/usr/bin/env bash
# Runs a command as on a slow, busy machine: pinned to the first N processors (default 1) while a
# busy loop holds each of the others, as a neighbour's load does (it slows the command's own work
# through the shared caches and memory without taking its processors).
#
#   scripts/busy-machine.sh [-p N] command [arguments...]
#
# For example the whole test command beside busy loops on all but two processors:
#   bash scripts/busy-machine.sh -p 2 bash scripts/test.sh
set -euo pipefail

pinned=1
if [ "${1:-}" = "-p" ]; then
  pinned=${2:?-p needs a number of processors}
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-p N] command [arguments...]" >&2; exit 2; }
processors=$(nproc --all)
if ! [[ "$pinned" =~ ^[0-9]+$ ]] || [ "$pinned" -lt 1 ] || [ "$pinned" -ge "$processors" ]; then
  echo "-p takes 1 to $((processors - 1)) processors on this machine" >&2
  exit 2
fi

loops=()
stop_loops() {
  [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2> /dev/null || true
}
trap stop_loops EXIT
for ((cpu = pinned; cpu < processors; cpu++)); do
  taskset -c "$cpu" sh -c 'while :; do :; done' &
  loops+=($!)
done
echo "busy loops on processors $pinned-$((processors - 1)); the command runs on 0-$((pinned - 1))"
taskset -c "0-$((pinned - 1))" "$@"
