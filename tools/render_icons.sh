#!/bin/sh
# Renders the application icon's SVG to the PNG sizes that are installed and
# that the window uses. Run it after changing the SVG and commit the PNGs:
# the build then needs no SVG renderer.
set -eu
cd "$(dirname "$0")/../dist/linux/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" example.quorvan.Quorvan.svg -o "example.quorvan.Quorvan-$size.png"
done
