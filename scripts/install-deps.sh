#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need (Debian 12).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache
  qt6-base-dev libqt6printsupport6 libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libmuparser-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev libuemf-dev libasound2-dev libxcb1-dev
  fonts-liberation2 fonts-ipafont
  poppler-utils
  qt6-qpa-plugins xvfb openbox x11-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
