#!/usr/bin/env bash
# The layer include check on small trees, case by case: includes within the link graph pass
# (directly or through a layer linked in between); an include of a layer above, beside, or
# linked by nobody fails and names the file and the header; a subfolder that is a layer of its
# own is not part of its parent folder's layer.
#
#   layer_include_check.sh CHECK_SCRIPT CMAKE
set -uo pipefail
check="$1"
cmake="$2"
root=""
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAILED ($1): $2"; failures=$((failures + 1)); }

# The layers of every case: low <- mid <- top, side over low, and low/sub over low.
layers='set(VARNEL_LAYERS low sub mid top side)
set(VARNEL_LAYER_low_DIRS low)
set(VARNEL_LAYER_low_LIBS fmt::fmt)
set(VARNEL_LAYER_sub_DIRS low/sub)
set(VARNEL_LAYER_sub_LIBS low)
set(VARNEL_LAYER_mid_DIRS mid)
set(VARNEL_LAYER_mid_LIBS low)
set(VARNEL_LAYER_top_DIRS top)
set(VARNEL_LAYER_top_LIBS mid)
set(VARNEL_LAYER_side_DIRS side)
set(VARNEL_LAYER_side_LIBS low)'

# name | file | its include (or -) | expected: pass, or the fault line's start
while IFS='|' read -r name file include expected; do
  rm -rf "$root"
  root="$(mktemp -d)"
  mkdir -p "$root"/{low/sub,mid,top,side}
  for f in low/Low low/sub/Sub mid/Mid top/Top side/Side; do
    echo '#pragma once' >"$root/$f.h"
  done
  echo '#include "low/Low.h"' >"$root/mid/Mid.cpp"
  echo '#include "mid/Mid.h"' >"$root/top/Top.cpp"
  echo '#include "low/Low.h"' >"$root/side/Side.cpp"
  echo '#include <vector>' >"$root/low/Low.cpp"
  if [ "$include" != - ]; then
    printf '#include "low/Low.h"\n  #  include "%s" // trailing words\n' "$include" >>"$root/$file"
  fi
  printf '%s\n' "$layers" >"$root/layers.cmake"
  output="$("$cmake" -DROOT="$root" -DLAYERS="$root/layers.cmake" -P "$check" 2>&1)"
  status=$?
  if [ "$expected" = pass ]; then
    [ $status -eq 0 ] || fail "$name" "expected a pass, got: $output"
  else
    [ $status -ne 0 ] || fail "$name" "expected a failure, got a pass: $output"
    grep -qF "$expected" <<<"$output" || fail "$name" "expected '$expected' in: $output"
  fi
done <<'EOF'
tree as it is|low/Low.cpp|-|pass
include of a layer linked directly|mid/Mid.h|low/Low.h|pass
include of a layer linked through another|top/Top.cpp|low/Low.h|pass
include beside the file|low/Low.cpp|Low.h|pass
include of a file outside every layer|top/Top.cpp|vendor/Lib.h|pass
header includes the layer above|low/Low.h|mid/Mid.h|low/Low.h: includes mid/Mid.h of mid, which low does not link
source includes the top layer|low/Low.cpp|top/Top.h|low/Low.cpp: includes top/Top.h of top, which low does not link
include of a layer beside|side/Side.cpp|mid/Mid.h|side/Side.cpp: includes mid/Mid.h of mid, which side does not link
include of the layer in a subfolder|low/Low.cpp|low/sub/Sub.h|low/Low.cpp: includes low/sub/Sub.h of sub, which low does not link
subfolder layer includes its parent folder's layer|low/sub/Sub.h|low/Low.h|pass
relative include that climbs into another layer|low/Low.cpp|../top/Top.h|low/Low.cpp: includes top/Top.h of top, which low does not link
EOF

[ $failures -eq 0 ] && echo "layer include check: all cases pass"
exit $((failures > 0))
