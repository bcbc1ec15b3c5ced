#!/usr/bin/env bash
# Builds Zerk and then plays it or tests it. Installs the Debian packages it needs first.
#   ./build.sh play   build and start the game
#   ./build.sh test   build and run every test
#   ./build.sh harden after test: the sanitizer run, extreme weapon data under the
#                     sanitizers, the forge built with gcc and clang compared, the
#                     fuzzers briefly, the online soak between network namespaces
#                     (as root), the benchmarks once
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dev libgl1-mesa-dri
          libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core
          libenet-dev libx11-dev xvfb xauth xdotool x11-utils imagemagick zlib1g-dev)
# The hardening run builds with clang's sanitizers and libFuzzer.
[ "${1:-play}" = harden ] && packages+=(clang libclang-rt-14-dev llvm)
# The online soak builds its network from namespaces: vde2's hub and wire filter for delay
# and jitter, nftables for loss and partitions, ping for the round trip.
[ "${1:-play}" = harden ] && packages+=(nftables vde2 iputils-ping iproute2)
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
  harden)
    tools/ci/sanitize.sh
    tools/ci/extreme.sh build-asan/game 2000
    tools/ci/reproducible.sh
    fuzz/run.sh ci
    # Machines in namespaces at 100 ms round trip, 20 ms jitter, 2 % loss (needs root).
    if [ "$(id -u)" -eq 0 ]; then tests/online/netns.sh build/game/zerk-sim; else echo "netns.sh: skipped (needs root)"; fi
    # The benchmarks once, briefly, to show they still run (the drawing one needs a display).
    xvfb-run -a -s "-screen 0 1280x1024x24" build/zerk_bench --benchmark_min_time=0.01 ;;
  *) echo "usage: $0 play|test|harden" >&2; exit 2 ;;
esac
