#!/bin/sh
# Draws the smaller icons of the hicolor theme from resources/vexilock.png (64 x 64) with ImageMagick.
#
# The 64 x 64 icon is installed as it is; no size above it is made, since scaling up only blurs.
#
# Usage: tools/gen_icons.sh   (writes dist/icons/<N>x<N>.png)
# Run once when the icon changes; the generated files are committed.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
for n in 16 22 24 32 48; do
    # -strip drops the time stamps, so the same icon gives the same bytes.
    convert "$root/resources/vexilock.png" -filter Lanczos -resize "${n}x${n}" -depth 8 -strip \
        "PNG32:$root/dist/icons/${n}x${n}.png"
done
