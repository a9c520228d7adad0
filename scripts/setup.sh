#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: packages already installed are skipped.
set -euo pipefail

packages=(
  # toolchain and build
  g++ cmake ninja-build pkg-config ccache git python3
  # the code format check (scripts/format.sh)
  clang-format
  # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # libraries
  juce-modules-source libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libcurl4-gnutls-dev libfreetype-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
  # fonts the program's look-and-feel renders with
  fontconfig-config fonts-liberation2
  # virtual display, screenshots, sanitizer runtime checks
  xvfb xauth x11-utils imagemagick xdotool valgrind dfu-util
  # a window manager on the virtual display, for the window placement checks
  openbox
  # renders the SVG sources of the artwork (scripts/artwork.sh)
  librsvg2-bin
  # Windows x64 cross-build and checks under Wine
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine
  # Windows builds of libpng and libjpeg-turbo from Debian source packages
  dpkg-dev xz-utils
  # GoogleTest sources, built for the Windows test programs that run under Wine
  googletest
  # reference values of the equalizer response tests (tests/ui/plugins/data)
  python3-scipy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
