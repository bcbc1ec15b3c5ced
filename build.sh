#!/usr/bin/env bash
# Builds Zerk and then plays it or tests it. Installs the Debian packages it needs first.
#   ./build.sh play   build and start the game
#   ./build.sh test   build and run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ make pkg-config libsdl2-dev libgl-dev libgl1-mesa-dev libgl1-mesa-dri
          libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core
          libx11-dev xvfb xauth xdotool x11-utils imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$jobs"

case "${1:-play}" in
  play) exec build/game/zerk ;;
  test) cd build && ctest --output-on-failure -j "$jobs" ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac
