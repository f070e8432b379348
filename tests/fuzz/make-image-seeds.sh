#!/usr/bin/env bash
# Writes the image seeds of the fuzz corpus with ImageMagick (Debian package
# imagemagick): small pictures in the variants each reader meets, kept as
# committed files. Usage: tests/fuzz/make-image-seeds.sh [CORPUS_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$root/tests/fuzz/corpus"}
im=/usr/bin/convert
[ -x "$im" ] || im=convert
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Two small sources: a colour picture with a gradient and a few hard edges,
# and its eight-colour reduction.
"$im" -size 13x9 gradient:red-blue -fill yellow -draw 'rectangle 2,2 6,5' -fill none -stroke black \
  -draw 'line 0,8 12,0' "$tmp/colour.png"
"$im" "$tmp/colour.png" -colors 8 "$tmp/few.png"
"$im" "$tmp/colour.png" -colorspace Gray "$tmp/grey.png"
"$im" "$tmp/colour.png" -monochrome "$tmp/mono.png"
"$im" -size 16x16 xc:none -fill '#2060C0' -draw 'circle 8,8 8,2' "$tmp/alpha.png"

mkdir -p "$out"/{bmp,ico,gif,jpeg,png,tiff}

# BMP: every depth, both run-length codings, the old core header, top-down rows.
"$im" "$tmp/mono.png" -type bilevel BMP3:"$out/bmp/mono-1bit.bmp"
"$im" "$tmp/few.png" -type palette -colors 8 BMP3:"$out/bmp/palette-4bit.bmp"
"$im" "$tmp/colour.png" -type palette -colors 100 BMP3:"$out/bmp/palette-8bit.bmp"
"$im" "$tmp/few.png" -type palette -colors 8 -compress RLE BMP3:"$out/bmp/palette-rle8.bmp"
"$im" "$tmp/colour.png" -type truecolor BMP3:"$out/bmp/rgb-24bit.bmp"
"$im" "$tmp/colour.png" -type truecolor BMP2:"$out/bmp/rgb-core-header.bmp"
"$im" "$tmp/colour.png" -define bmp:subtype=RGB565 BMP:"$out/bmp/rgb565-16bit.bmp"
"$im" "$tmp/alpha.png" -type truecoloralpha BMP:"$out/bmp/rgba-32bit.bmp"
# ImageMagick writes no RLE4: a 4 x 2 picture by hand, one run and one
# absolute run, 16 colours.
{
  printf 'BM\x82\x00\x00\x00\x00\x00\x00\x00\x76\x00\x00\x00'
  printf '\x28\x00\x00\x00\x04\x00\x00\x00\x02\x00\x00\x00\x01\x00\x04\x00\x02\x00\x00\x00'
  printf '\x0a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00'
  for i in 0 1 2 3 4 5 6 7 8 9 a b c d e f; do printf "\\x${i}0\\x${i}8\\x${i}f\\x00"; done
  printf '\x04\x12\x00\x00\x00\x04\x34\x56\x00\x01'
} > "$out/bmp/palette-rle4.bmp"
# Rows stored top row first: the same picture flipped, its height negated.
"$im" "$tmp/colour.png" -flip -type truecolor BMP3:"$out/bmp/rgb-top-down.bmp"
printf '\xf7\xff\xff\xff' | dd of="$out/bmp/rgb-top-down.bmp" bs=1 seek=22 conv=notrunc status=none

# ICO: indexed entries of two sizes in one file.
"$im" "$tmp/few.png" -resize 16x16! -colors 8 -define icon:auto-resize=32,16 "$out/ico/two-entries.ico"
"$im" "$tmp/mono.png" -type bilevel -resize 16x16! "$out/ico/mono.ico"

# GIF: depths, interlacing, transparency, two frames.
"$im" "$tmp/mono.png" "$out/gif/mono.gif"
"$im" "$tmp/few.png" -interlace GIF "$out/gif/interlaced.gif"
"$im" "$tmp/alpha.png" -colors 16 "$out/gif/transparent.gif"
"$im" -delay 20 "$tmp/few.png" "$tmp/mono.png" "$out/gif/two-frames.gif"

# JPEG: baseline, grey, progressive, 4:2:0, restart markers, CMYK.
"$im" "$tmp/colour.png" -quality 75 "$out/jpeg/baseline.jpg"
"$im" "$tmp/grey.png" "$out/jpeg/grey.jpg"
"$im" "$tmp/colour.png" -interlace JPEG "$out/jpeg/progressive.jpg"
"$im" "$tmp/colour.png" -sampling-factor 2x2 -define jpeg:restart-interval=1 "$out/jpeg/subsampled-restarts.jpg"
"$im" "$tmp/colour.png" -colorspace CMYK "$out/jpeg/cmyk.jpg"

# PNG: palette with transparency, grey depths, 16-bit, alpha, interlaced.
"$im" "$tmp/few.png" -transparent white PNG8:"$out/png/palette-trns.png"
"$im" "$tmp/mono.png" -define png:bit-depth=1 -define png:color-type=0 "$out/png/grey-1bit.png"
"$im" "$tmp/grey.png" -depth 2 -define png:color-type=0 "$out/png/grey-2bit.png"
"$im" "$tmp/grey.png" -depth 16 "$out/png/grey-16bit.png"
"$im" "$tmp/colour.png" -depth 16 PNG48:"$out/png/rgb-16bit.png"
"$im" "$tmp/alpha.png" PNG32:"$out/png/rgba.png"
"$im" "$tmp/colour.png" -interlace PNG PNG24:"$out/png/interlaced.png"

# TIFF: the compressions the reader takes, palette, grey, tiles, two pages.
"$im" "$tmp/colour.png" -compress None "$out/tiff/rgb-none.tif"
"$im" "$tmp/colour.png" -compress RLE "$out/tiff/rgb-packbits.tif"
"$im" "$tmp/colour.png" -compress Zip "$out/tiff/rgb-deflate.tif"
"$im" "$tmp/colour.png" -compress JPEG "$out/tiff/rgb-jpeg.tif"
"$im" "$tmp/mono.png" -type bilevel -compress Fax "$out/tiff/mono-g3.tif"
"$im" "$tmp/mono.png" -type bilevel -compress Group4 "$out/tiff/mono-g4.tif"
"$im" "$tmp/few.png" -type palette "$out/tiff/palette.tif"
"$im" "$tmp/grey.png" -depth 4 "$out/tiff/grey-4bit.tif"
"$im" "$tmp/colour.png" -define tiff:tile-geometry=16x16 "$out/tiff/tiled.tif"
"$im" "$tmp/few.png" "$tmp/mono.png" "$out/tiff/two-pages.tif"
"$im" "$tmp/colour.png" -compress LZW "$out/tiff/rgb-lzw.tif"
