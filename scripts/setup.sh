#!/usr/bin/env bash
# Installs what the game needs from Debian's archive (idempotent), then configures and builds.
#   scripts/setup.sh          set up and build the release preset (what playing needs only)
#   scripts/setup.sh run ...  the same, then run the game with the given flags
#   scripts/setup.sh test     also install the developer's tools, build and run every test (the dev workflow)
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and playing the game needs.
packages=(
  build-essential dpkg-dev cmake ninja-build pkg-config git
  libsqlite3-dev libglm-dev libfmt-dev libcli11-dev libtomlplusplus-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libgl-dev libegl1 libegl-mesa0 libgl1-mesa-dri
  libpugixml-dev libpcre2-dev libfribidi-dev libcurl4-openssl-dev libturbojpeg0-dev libpng-dev libsndfile1-dev
  libopenal-dev libsamplerate0-dev libtinygltf-dev librsvg2-dev fonts-bebas-neue
  xdg-utils
)
# What the developer's tests, benchmarks, fuzzing and package checks need besides.
dev_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libebur128-dev librsvg2-bin
  espeak-ng sox xvfb xauth glslang-tools
  clang-14 libclang-rt-14-dev clang-format gnuplot-nox shellcheck ccache
  lintian desktop-file-utils appstream help2man
  # The browser build (cmake --workflow --preset web, scripts/build-web-deps.sh) and its test.
  emscripten nlohmann-json3-dev libstb-dev chromium
)
# npm for the browser test's driver: Debian's, unless a node of another origin brought its own.
command -v npm >/dev/null || dev_packages+=(npm)

mode=${1:-build}
if [ "$mode" = test ]; then packages+=("${dev_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Run this once as root, then run this script again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

case "$mode" in
  build)
    cmake --preset release && cmake --build --preset release ;;
  run)
    shift
    cmake --preset release && cmake --build --preset release
    exec ./build/release/tarnhollow "$@" ;;
  test)
    cmake --workflow --preset dev ;;
  *)
    echo "usage: scripts/setup.sh [build | run [game flags...] | test]" >&2; exit 2 ;;
esac
