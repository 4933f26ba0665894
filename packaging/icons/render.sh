#!/usr/bin/env bash
# Renders the hicolor PNGs from quendrel.svg. Run by hand after a change to the SVG and
# commit the PNGs, so that building needs no renderer (rsvg-convert, from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "quendrel-$size.png" quendrel.svg
done
