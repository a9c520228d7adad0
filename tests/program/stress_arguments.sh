#!/usr/bin/env bash
# The stress script refuses what it cannot run before it starts anything: each bad command line
# ends with status 2 and a message that names what was wrong.
set -u
script="$1"
failed=0

expect_refused() {
  local expected="$1"
  shift
  local output status
  output=$(bash "$script" "$@" 2>&1)
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "FAIL: '$*' ended with status $status, not 2"
    failed=1
  elif ! grep -qF -- "$expected" <<<"$output"; then
    echo "FAIL: '$*' did not say \"$expected\":"
    echo "$output"
    failed=1
  fi
}

expect_refused "unknown suite 'uii'" uii
expect_refused "unknown suite 'gui'" -r 2 ui gui
expect_refused "unknown option '--round'" --round 2
expect_refused "not '0'" -r 0
expect_refused "not '-1'" -r -1
expect_refused "not 'three'" -r three ui
expect_refused "not '2.5'" --rounds 2.5
expect_refused "not ''" -r ""
expect_refused "not '99999999999'" -r 99999999999
expect_refused "-r needs a number of rounds" ui -r
expect_refused "not 'x'" -j x
expect_refused "not '-2'" -b -2

help=$(bash "$script" --help 2>&1) || { echo "FAIL: --help ended with status $?"; failed=1; }
grep -q 'SUITE' <<<"$help" || { echo "FAIL: --help shows no usage"; failed=1; }

[ "$failed" = 0 ] && echo PASS
exit "$failed"
