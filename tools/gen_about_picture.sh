#!/bin/sh
# Draws resources/about.jpg, the about window's 756 x 300 picture, with ImageMagick.
#
# The window shows the top-left 755 x 297 pixels only, so the right-most column and the three
# bottom rows hold nothing but the background.
#
# Usage: tools/gen_about_picture.sh [OUTPUT]   (OUTPUT defaults to resources/about.jpg)
# Run once when the picture or the project version changes; the generated file is committed.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/resources/about.jpg}
version=$(sed -n 's/^project(Vexilock VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "gen_about_picture.sh: no project version in CMakeLists.txt" >&2; exit 1; }

fonts=/usr/share/fonts/truetype/liberation
sans=$fonts/LiberationSans-Regular.ttf
bold=$fonts/LiberationSans-Bold.ttf
italic=$fonts/LiberationSans-Italic.ttf

# -strip and a fixed interlace keep the output free of dates, so a rerun gives the same bytes.
convert -size 756x300 gradient:'#1b2a4a-#0b1424' \
    -fill '#e8b04a' -draw 'rectangle 40,118 715,121' \
    -font "$bold" -pointsize 64 -fill '#ffffff' -annotate +40+92 'Vexilock' \
    -font "$sans" -pointsize 22 -fill '#c9d3e6' -annotate +330+92 "версія $version" \
    -font "$sans" -pointsize 19 -fill '#e6ebf5' \
    -annotate +40+160 'Набір інструментів для паролів і криптографії:' \
    -annotate +40+188 'генератор паролів, перевірка за словником, XOR, Blowfish,' \
    -annotate +40+216 'Rijndael (AES), RSA і 21 алгоритм хешування.' \
    -font "$italic" -pointsize 16 -fill '#e8b04a' -annotate +40+270 'Натисніть, щоб повернутися' \
    -strip -interlace none -sampling-factor 4:2:0 -quality 92 "$out"
