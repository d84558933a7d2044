#!/usr/bin/env bash
# Writes the starting corpora of the PNG, WebP, HEIF and EXIF fuzzers: small valid files of the
# common layouts, made with ImageMagick and libheif.
set -euo pipefail
corpus="$(dirname "$0")/corpus"
mkdir -p "$corpus/png" "$corpus/webp" "$corpus/heif" "$corpus/exif"
picture=(-size 24x16 gradient:red-blue)
convert "${picture[@]}" "PNG24:$corpus/png/rgb.png"
convert "${picture[@]}" -alpha set -channel A -evaluate set 50% "PNG32:$corpus/png/alpha.png"
convert "${picture[@]}" -colors 16 "PNG8:$corpus/png/palette.png"
convert "${picture[@]}" -colorspace Gray -depth 16 "PNG:$corpus/png/grey16.png"
convert "${picture[@]}" -interlace PNG "PNG24:$corpus/png/interlaced.png"
convert "${picture[@]}" -quality 80 "WEBP:$corpus/webp/lossy.webp"
convert "${picture[@]}" -define webp:lossless=true "WEBP:$corpus/webp/lossless.webp"
convert "${picture[@]}" -alpha set -channel A -evaluate set 50% -quality 80 "WEBP:$corpus/webp/alpha.webp"
convert -size 64x64 gradient:red-blue -quality 60 "HEIC:$corpus/heif/photo.heic"
python3 - "$corpus/exif" <<'PY'
import struct, sys
for order, name in ((b"II", "intel"), (b"MM", "motorola")):
    e = "<" if order == b"II" else ">"
    tiff = order + struct.pack(e + "HI", 42, 8) + struct.pack(e + "H", 2)
    tiff += struct.pack(e + "HHII", 0x010F, 2, 6, 38) + struct.pack(e + "HHIHH", 0x0112, 3, 1, 6, 0)
    tiff += struct.pack(e + "I", 0) + b"Phone\0"
    open(f"{sys.argv[1]}/{name}.exif", "wb").write(b"Exif\0\0" + tiff)
PY
