#!/usr/bin/env bash
# Opens the metafile test scene (EMF and placeable WMF) in inkscape and LibreOffice Draw and
# writes what each draws as PNG files beside the program's own replay, for a person to compare.
# Not part of CI. Installs inkscape and libreoffice-draw when they are missing.
# Usage: scripts/compare-metafiles.sh [build folder, default build/test]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/test}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
command -v inkscape >/dev/null || missing+=(inkscape)
command -v soffice >/dev/null || missing+=(libreoffice-draw)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build" -j3 --target test_platform
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  "$build/test_platform" --gtest_filter='MetafileScene.*'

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
