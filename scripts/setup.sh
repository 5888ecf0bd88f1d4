#!/usr/bin/env bash
# Installs what graft needs from Debian 12, then builds and starts the game or runs the tests.
#   bash scripts/setup.sh play [graft flags...]   install, build (release), start the game
#   bash scripts/setup.sh test                    install, build (ci preset, warnings as errors), run every test
#   bash scripts/setup.sh asan                    install, build with sanitizers (clang), run every test
#   bash scripts/setup.sh install                 only install the packages
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  nlohmann-json3-dev libfmt-dev libglm-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local preset="$1"; shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" "$@"
}

mode="${1:-play}"
[ $# -gt 0 ] && shift
case "$mode" in
  install) install_packages ;;
  play)
    install_packages
    build release --target graft
    exec ./build/release/graft "$@"
    ;;
  test)
    install_packages
    build ci
    ctest --preset ci
    ;;
  asan)
    install_packages
    build asan
    # The asan test preset caps the software renderer at 8 threads: with more, LeakSanitizer's
    # exit-time scan crashes reading the dynamic TLS of the renderer's worker threads (the tests
    # pass; the scanner dies), which turns the GL tests red for no fault of ours.
    ctest --preset asan
    ;;
  *) echo "usage: bash scripts/setup.sh play|test|asan|install" >&2; exit 2 ;;
esac
