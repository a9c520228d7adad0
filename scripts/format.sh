#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format (.clang-format at the top).
#   bash scripts/format.sh          rewrite every file in place
#   bash scripts/format.sh --check  change nothing; list the files that differ and fail
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  # One clang-format per file, several at a time; a differing file prints its name.
  bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 sh -c \
    'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh)
  if [ -n "$bad" ]; then
    echo "format: these files differ from .clang-format (run bash scripts/format.sh):"
    echo "$bad" | sed 's/^/  /'
    exit 1
  fi
  echo "format: ${#files[@]} files checked"
else
  clang-format -i "${files[@]}"
fi
