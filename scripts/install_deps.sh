#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and be tested.
# Only what is missing is installed; uses sudo when not run as root.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbox2d-dev libcairo2-dev librsvg2-dev libpng-dev libfreetype-dev
  nlohmann-json3-dev
  fonts-comic-neue
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  iproute2 util-linux nftables
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
