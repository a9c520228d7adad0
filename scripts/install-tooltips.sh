#!/usr/bin/env bash
# Puts the English tooltip texts where VARNEL KORVANE reads them, "VARNEL/KORVANE/Tooltips" in
# the user's Documents folder (found as the program finds it on Linux: the XDG_DOCUMENTS_DIR
# entry of user-dirs.dirs, else Documents in the home folder), as an installer would. A file the
# user already has there is never replaced. Prints the file's path when it installed it.
#
#   install-tooltips.sh [SOURCE_FILE]   (default: resources/tooltips/tooltips_en.txt)
set -euo pipefail
source_file="${1:-$(dirname "$0")/../resources/tooltips/tooltips_en.txt}"

documents_folder() {
  local home=${HOME:-}
  local config=${XDG_CONFIG_HOME:-}
  [[ "$config" == /* ]] || config="$home/.config"
  local line value found=""
  if [ -f "$config/user-dirs.dirs" ]; then
    # The last usable entry wins, as in the shell that sources the file; the file is read,
    # never run.
    while IFS= read -r line || [ -n "$line" ]; do
      line=${line#"${line%%[![:space:]]*}"}
      [[ "$line" == XDG_DOCUMENTS_DIR=\"*\" ]] || continue
      value=${line#XDG_DOCUMENTS_DIR=\"}
      value=${value%\"}
      if [[ "$value" == '$HOME' || "$value" == '$HOME/'* ]]; then
        [ -n "$home" ] && found="$home${value#\$HOME}"
      elif [[ "$value" == /* ]]; then
        found=$value
      fi
    done <"$config/user-dirs.dirs"
  fi
  if [ -n "$found" ]; then
    echo "$found"
  elif [ -n "$home" ]; then
    echo "$home/Documents"
  fi
}

documents=$(documents_folder)
[ -n "$documents" ] || { echo "install-tooltips: no Documents folder" >&2; exit 1; }
target="$documents/VARNEL/KORVANE/Tooltips/tooltips_en.txt"
if [ -e "$target" ] || [ -L "$target" ]; then
  exit 0
fi
mkdir -p "$(dirname "$target")"
cp --no-clobber "$source_file" "$target"
echo "$target"
