#!/usr/bin/env bash
# scripts/install-tooltips.sh, case by case in a temporary home: where the file lands (the
# Documents folder as the program finds it), and that a file the user already has stays as it
# is, whatever it is.
#
#   install_tooltips.sh SCRIPT
set -uo pipefail
script="$1"
source_file="$(mktemp)"
echo '1002="shipped"' >"$source_file"
home=""
trap 'rm -rf "$source_file" "$home"' EXIT
failures=0
fail() { echo "FAILED ($1): $2"; failures=$((failures + 1)); }

# name | user-dirs.dirs line (or -) | user's file before (or -) | Documents folder expected
while IFS='|' read -r name dirs_line before documents; do
  rm -rf "$home"
  home="$(mktemp -d)"
  documents=${documents//@HOME/$home}
  if [ "$dirs_line" != - ]; then
    mkdir -p "$home/.config"
    printf '%s\n' "${dirs_line//@HOME/$home}" >"$home/.config/user-dirs.dirs"
  fi
  target="$documents/VARNEL/KORVANE/Tooltips/tooltips_en.txt"
  if [ "$before" = link ]; then
    mkdir -p "$(dirname "$target")"
    ln -s "$home/elsewhere" "$target"
  elif [ "$before" != - ]; then
    mkdir -p "$(dirname "$target")"
    printf '%s' "$before" >"$target"
  fi
  output=$(env -u XDG_CONFIG_HOME HOME="$home" bash "$script" "$source_file")
  if [ "$before" = - ]; then
    cmp -s "$source_file" "$target" || fail "$name" "not installed at $target"
    [ "$output" = "$target" ] || fail "$name" "reported '$output'"
  elif [ "$before" = link ]; then
    [ -L "$target" ] && [ ! -e "$home/elsewhere" ] || fail "$name" "wrote through the user's link"
  else
    [ "$(cat "$target")" = "$before" ] || fail "$name" "replaced the user's file"
    [ -z "$output" ] || fail "$name" "reported '$output'"
  fi
  # Nothing else is written below the home folder.
  extra=$(find "$home" -type f ! -path "$target" ! -name user-dirs.dirs)
  [ -z "$extra" ] || fail "$name" "wrote $extra"
done <<'EOF_CASES'
fresh home|-|-|@HOME/Documents
user's own texts kept|-|1002="mine"|@HOME/Documents
an empty file of the user's kept|-||@HOME/Documents
a link of the user's kept|-|link|@HOME/Documents
Documents renamed below home|XDG_DOCUMENTS_DIR="$HOME/Dokumente"|-|@HOME/Dokumente
Documents elsewhere|XDG_DOCUMENTS_DIR="@HOME/shared docs"|-|@HOME/shared docs
an entry that names no folder|XDG_DOCUMENTS_DIR="Dokumente"|-|@HOME/Documents
EOF_CASES

[ "$failures" -eq 0 ] && echo "install_tooltips: all cases passed"
exit $(( failures > 0 ))
