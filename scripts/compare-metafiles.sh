#!/usr/bin/env bash
# Opens the metafiles the program writes in independent readers and compares what they draw.
# 1. The metafile test scene (EMF and placeable WMF) in inkscape and LibreOffice Draw, written
#    as PNG files beside the program's own replay, for a person to compare.
# 2. The exported graph of the fixture document: the EMF through inkscape and the WMF through
#    libwmf's wmf2svg, each turned into a picture whose outline is compared with the screen's;
#    the script fails when either outline differs.
# 3. The small drawing tests/fixtures/metafiles/shapes.svg converted to EMF and WMF by inkscape
#    and by LibreOffice Draw, and rendered to PNG by inkscape; the files are written into
#    tests/fixtures/metafiles, where the player's tests (run in CI) read the committed copies.
# Not part of CI. Installs inkscape, LibreOffice Draw, libwmf-bin with its fonts and ImageMagick
# when they are missing.
# Usage: scripts/compare-metafiles.sh [build folder, default build/test]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/test}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
command -v inkscape >/dev/null || missing+=(inkscape)
command -v soffice >/dev/null || missing+=(libreoffice-draw)
command -v wmf2svg >/dev/null || missing+=(libwmf-bin)
# libwmf draws text with these Type 1 fonts and reads no file without them.
[ -d /usr/share/fonts/opentype/urw-base35 ] || missing+=(fonts-urw-base35)
command -v convert >/dev/null || missing+=(imagemagick)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build" -j3 --target test_platform test_render
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
"$build/test_platform" --gtest_filter='MetafileScene.*'
"$build/test_render" --gtest_filter='MetafileExport.PictureMatchesTheScreenAtItsMagnification'

out="$build/metafile_compare"
rm -rf "$out"
mkdir -p "$out/libreoffice"
cp "$build/metafile_scene_reference.png" "$out/reference.png"
# LibreOffice keeps its settings in a throw-away profile so that it runs beside a user's own.
profile="file://$(realpath "$out")/libreoffice-profile"
for kind in emf wmf; do
  timeout 300 inkscape "$build/metafile_scene.$kind" --export-type=png --export-dpi=96 \
    --export-background=white --export-background-opacity=1 \
    --export-filename="$out/${kind}-inkscape.png"
  cp "$build/metafile_scene.$kind" "$out/libreoffice/scene-$kind.$kind"
  timeout 300 soffice --headless --norestore "-env:UserInstallation=$profile" \
    --convert-to png --outdir "$out/libreoffice" "$out/libreoffice/scene-$kind.$kind"
  mv "$out/libreoffice/scene-$kind.png" "$out/${kind}-libreoffice.png"
done
rm -rf "$out/libreoffice" "$out/libreoffice-profile"
echo "Compare these with reference.png:"
ls "$out"/*.png

# The exported graph: 640 x 480 on screen, 2560 x 1920 in the metafiles.
cp "$build/graph_export_screen.png" "$out/graph-screen.png"
export_png() { # picture, png
  timeout 300 inkscape "$1" --export-type=png --export-width=2560 --export-height=1920 \
    --export-background=white --export-background-opacity=1 --export-filename="$2"
}
export_png "$build/graph_export.emf" "$out/graph-emf-inkscape.png"
wmf2svg -o "$out/graph-wmf.svg" "$build/graph_export.wmf"
# wmf2svg writes polylines without a fill, which SVG readers take as black: a WMF polyline is
# never filled.
python3 - "$out/graph-wmf.svg" <<'PY'
import re, sys
path = sys.argv[1]
svg = open(path, encoding="utf-8", errors="replace").read()
svg = re.sub(r'(<polyline\b[^>]*?style=")', r'\1fill:none; ', svg)
open(path, "w", encoding="utf-8").write(svg)
PY
export_png "$out/graph-wmf.svg" "$out/graph-wmf-wmf2svg.png"
# The player's fixtures of other programs' files.
fixtures=tests/fixtures/metafiles
timeout 300 inkscape "$fixtures/shapes.svg" --export-type=png --export-dpi=96 \
  --export-background=white --export-background-opacity=1 --export-filename="$fixtures/shapes.png"
mkdir -p "$out/libreoffice"
cp "$fixtures/shapes.svg" "$out/libreoffice/"
for kind in emf wmf; do
  timeout 300 inkscape "$fixtures/shapes.svg" --export-type=$kind \
    --export-filename="$fixtures/shapes-inkscape.$kind"
  timeout 300 soffice --headless --norestore "-env:UserInstallation=$profile" \
    --convert-to $kind --outdir "$out/libreoffice" "$out/libreoffice/shapes.svg"
  mv "$out/libreoffice/shapes.$kind" "$fixtures/shapes-libreoffice.$kind"
done
rm -rf "$out/libreoffice" "$out/libreoffice-profile"
echo "Fixtures written:"
ls -l "$fixtures"

for png in graph-screen graph-emf-inkscape graph-wmf-wmf2svg; do
  convert "$out/$png.png" ppm:- >"$out/$png.ppm"
done

# Outline comparison: a screen pixel and a 4 x 4 cell of a conversion are inked when they are
# not near white; each inked cell of one picture should have ink in or beside the same cell of
# the other.
python3 - "$out" <<'PY'
import sys
out = sys.argv[1]

def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6", path
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[at + 1:at + 1 + w * h * 3]

def ink_cells(path, cell, cols, rows):
    w, h, px = read_ppm(path)
    ink = bytearray(cols * rows)
    for y in range(min(h, rows * cell)):
        row = px[y * w * 3:(y + 1) * w * 3]
        base = (y // cell) * cols
        for x in range(min(w, cols * cell)):
            if min(row[3 * x], row[3 * x + 1], row[3 * x + 2]) < 240:
                ink[base + x // cell] = 1
    return ink

def covered(a, b, cols, rows):
    inked = matched = 0
    for y in range(rows):
        for x in range(cols):
            if not a[y * cols + x]:
                continue
            inked += 1
            if any(b[v * cols + u] for v in range(max(y - 1, 0), min(y + 2, rows))
                   for u in range(max(x - 1, 0), min(x + 2, cols))):
                matched += 1
    return matched / inked if inked else 0.0

cols, rows = 640, 480
screen = ink_cells(f"{out}/graph-screen.ppm", 1, cols, rows)
failed = False
for name in ("graph-emf-inkscape", "graph-wmf-wmf2svg"):
    other = ink_cells(f"{out}/{name}.ppm", 4, cols, rows)
    there, back = covered(screen, other, cols, rows), covered(other, screen, cols, rows)
    ok = there >= 0.9 and back >= 0.9
    failed |= not ok
    print(f"{name}: {there:.1%} of the screen's outline found, {back:.1%} of its own on the screen"
          f" - {'matches' if ok else 'DIFFERS'}")
sys.exit(1 if failed else 0)
PY
