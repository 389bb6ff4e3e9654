#!/bin/sh
# Renders the PNG sizes of the icon from tesvane.svg (needs rsvg-convert from
# librsvg2-bin). Run after changing the SVG and commit the PNGs with it.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" tesvane.svg --output "tesvane-$size.png"
done
