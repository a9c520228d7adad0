#!/usr/bin/env bash
# Renders the program's artwork from its SVG sources in resources/artwork/ (needs
# rsvg-convert from librsvg2-bin and ImageMagick; scripts/setup.sh installs both):
#   - every image NAME.svg into resources/embedded/NAME.png at its own size and
#     NAME@2x.png at twice that size;
#   - application-icon.svg into the single 255 x 255 resources/embedded/VarnelKorvane.png
#     and the Windows icon ui/windows/VarnelKorvane.ico (16 to 256 pixels).
# The outputs are committed; run this after changing a source.
set -euo pipefail
cd "$(dirname "$0")/.."

sources=resources/artwork
out=resources/embedded
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for svg in "$sources"/*.svg; do
  name=$(basename "$svg" .svg)
  if [ "$name" = application-icon ]; then
    continue
  fi
  rsvg-convert --zoom 1 "$svg" -o "$out/$name.png"
  rsvg-convert --zoom 2 "$svg" -o "$out/$name@2x.png"
done

icon="$sources/application-icon.svg"
rsvg-convert --width 255 --height 255 "$icon" -o "$out/VarnelKorvane.png"
layers=()
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$icon" -o "$tmp/$size.png"
  layers+=("$tmp/$size.png")
done
convert "${layers[@]}" ui/windows/VarnelKorvane.ico
echo "artwork: rendered $(ls "$out"/*.png | wc -l) images and ui/windows/VarnelKorvane.ico"
