#!/usr/bin/env bash
# Prepares the third-party libraries that JUCE needs in the Windows x64 cross-build, from
# Debian packages only:
#   - zlib: the MinGW build of Debian's libz-mingw-w64-dev (used where it is installed);
#   - libpng and libjpeg-turbo: built as static Windows libraries from the Debian source
#     packages of the versions installed on this machine (apt-get source).
# The result goes to a cache folder outside the work tree, one folder per set of versions,
# so repeated runs and fresh clones on the same machine reuse it. Prints that folder (the
# prefix to pass to CMake) as the last line on standard output; everything else goes to
# standard error.
#
# Environment: VARNEL_WIN_DEPS_CACHE (default $HOME/.cache/varnel-windows-deps),
#              VARNEL_JOBS (parallel build jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

log() { echo "windows-deps: $*" >&2; }

triplet=x86_64-w64-mingw32
toolchain="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake"
mingw_root="/usr/$triplet"
# Bumped whenever the build recipe below changes, so old caches are not reused.
recipe=1

source_of() { dpkg-query -W -f '${source:Package}' "$1"; }
version_of() { dpkg-query -W -f '${source:Version}' "$1"; }

png_pkg=$(source_of libpng-dev)
png_ver=$(version_of libpng-dev)
jpeg_pkg=$(source_of libjpeg62-turbo-dev)
jpeg_ver=$(version_of libjpeg62-turbo-dev)
zlib_ver=$(version_of libz-mingw-w64-dev)
gcc_ver=$(dpkg-query -W -f '${Version}' g++-mingw-w64-x86-64-posix)

key="png-${png_ver}_jpeg-${jpeg_ver}_zlib-${zlib_ver}_gcc-${gcc_ver}_r${recipe}"
key=${key//[^A-Za-z0-9._-]/_}
cache_root="${VARNEL_WIN_DEPS_CACHE:-$HOME/.cache/varnel-windows-deps}"
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  log "cached in $prefix"
  echo "$prefix"
  exit 0
fi

# --- Source packages need deb-src entries; add them for the system's own Debian suites ---

has_deb_src() {
  # -q: a match counts even when one of the files does not exist.
  grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*\bdeb-src\b)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

add_deb_src() {
  local codename out=/etc/apt/sources.list.d/varnel-deb-src.sources
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { log "unknown Debian release: cannot add source entries"; return 1; }
  local tmp
  tmp=$(mktemp)
  # deb822 files: every stanza of type deb whose suites are this release's becomes deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (stanza != "" && is_deb && on_release) printf "%s\n", stanza
        stanza = ""; is_deb = 0; on_release = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      /^[[:space:]]*#/ { next }
      /^Types:/ {
        if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) is_deb = 1
        stanza = stanza "Types: deb-src\n"; next
      }
      /^Suites:/ { for (i = 2; i <= NF; i++) if (index($i, codename) == 1) on_release = 1 }
      { stanza = stanza $0 "\n" }
      END { flush() }
    ' "$f" >>"$tmp"
  done
  # One-line entries: deb [options] uri suite components...
  if [ -f /etc/apt/sources.list ]; then
    awk -v codename="$codename" '
      $1 == "deb" {
        n = 2; if ($2 ~ /^\[/) { while (n <= NF && $n !~ /\]$/) n++; n++ }
        if (index($(n + 1), codename) != 1) next
        line = "Types: deb-src\nURIs: " $n "\nSuites: " $(n + 1) "\nComponents:"
        for (i = n + 2; i <= NF; i++) line = line " " $i
        printf "%s\n\n", line
      }
    ' /etc/apt/sources.list >>"$tmp"
  fi
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    log "found no Debian entries to derive source entries from"
    return 1
  fi
  log "adding source entries in $out"
  $SUDO install -m 0644 "$tmp" "$out"
  rm -f "$tmp"
}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if ! has_deb_src; then
  add_deb_src
  $SUDO apt-get update -q >&2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-windows-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage/include" "$stage/lib"

# Fetches and unpacks one source package and prints the unpacked folder: the installed
# version when the archive still offers it, else the newest offered version that downloads
# (a mirror may list a version whose files it does not hold).
source_versions() {
  echo "$2"
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -rV | uniq
}

fetch_source() {
  local pkg=$1 ver=$2 dir="$work/src-$1" candidate
  for attempt in 1 2; do
    for candidate in $(source_versions "$pkg" "$ver"); do
      rm -rf "$dir" && mkdir -p "$dir"
      if (cd "$dir" && apt-get source -q "$pkg=$candidate" >&2 2>"$work/apt-source.log"); then
        [ "$candidate" = "$ver" ] || log "$pkg $ver is not offered: using $candidate"
        echo "$pkg $candidate" >>"$work/built-from"
        find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
        return 0
      fi
    done
    [ "$attempt" = 1 ] || break
    log "refreshing package lists for $pkg"
    $SUDO apt-get update -q >&2
  done
  cat "$work/apt-source.log" >&2
  log "cannot fetch the source package $pkg"
  return 1
}

cmake_static() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_C_COMPILER_LAUNCHER= "$@" >&2
  cmake --build "$build" -j "$VARNEL_JOBS" >&2
  cmake --install "$build" >&2
}

started=$(date +%s)

log "libpng from $png_pkg $png_ver"
png_src=$(fetch_source "$png_pkg" "$png_ver")
cmake_static "$png_src" "$work/build-png" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF \
  -DZLIB_INCLUDE_DIR="$mingw_root/include" -DZLIB_LIBRARY="$mingw_root/lib/libz.a"

log "libjpeg-turbo from $jpeg_pkg $jpeg_ver"
jpeg_src=$(fetch_source "$jpeg_pkg" "$jpeg_ver")
cmake_static "$jpeg_src" "$work/build-jpeg" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$stage/lib" -DCMAKE_INSTALL_INCLUDEDIR="$stage/include"

# JUCE's JPEG loader defines JPEG_INTERNALS, which needs the library's internal header.
cp "$jpeg_src/jpegint.h" "$stage/include/"
# MinGW's rpcndr.h (pulled in through windows.h) defines boolean as unsigned char and
# jconfig.h skips its own typedef when it sees that header's guard. JUCE includes the JPEG
# headers inside a namespace, where that global typedef is not seen: declare it always.
# Same type, so the library and its users agree.
sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$stage/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$stage/include/jconfig.h" || {
  log "jconfig.h has no boolean typedef to adjust"
  exit 1
}

# Only what the program links: headers and static libraries.
rm -rf "$stage/bin" "$stage/share" "$stage/lib/pkgconfig" "$stage/lib/cmake" "$stage/lib/libpng"
{
  cat "$work/built-from"
  echo "libz-mingw-w64 $zlib_ver (used from $mingw_root)"
  echo "g++-mingw-w64-x86-64-posix $gcc_ver"
} >"$stage/VERSIONS"
touch "$stage/.complete"

mkdir -p "$cache_root"
rm -rf "$prefix"
mv "$stage" "$prefix"
log "built in $(( $(date +%s) - started )) s into $prefix"
echo "$prefix"
