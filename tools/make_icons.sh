#!/usr/bin/env bash
# Renders the application icon (data/icons/<id>.svg) to the PNG sizes the
# desktop's icon theme and the window use: data/icons/hicolor/<N>x<N>/apps/<id>.png.
# Uses rsvg-convert (librsvg2-bin) when present, else ImageMagick's convert.
#   tools/make_icons.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
id="org.lumora.Lumora"
svg="$root/data/icons/$id.svg"

for size in 16 22 24 32 48 64 128 256 512; do
    out="$root/data/icons/hicolor/${size}x${size}/apps/$id.png"
    mkdir -p "$(dirname "$out")"
    if command -v rsvg-convert >/dev/null; then
        rsvg-convert --width "$size" --height "$size" --output "$out" "$svg"
    else
        convert -background none -density 384 "$svg" -resize "${size}x${size}" "PNG32:$out"
    fi
    echo "$out"
done
