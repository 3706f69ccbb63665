#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and only those missing.
# `deps.sh sanitizers` adds the clang toolchain the sanitizer suite and the fuzzers build with;
# the everyday build and tests do not need it. `deps.sh web` adds what the browser build and its
# tests need: emscripten, Chromium, node's package manager, the tools that unpack Debian's
# source packages (the web build compiles the libraries from them), and fonttools, which cuts the
# page's fonts down to the glyphs the game draws.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libbullet-dev librecast-dev libglm-dev libtweeny-dev nlohmann-json3-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libcpp-httplib-dev
  python3-jsonschema
)
case "${1:-}" in
  sanitizers) packages+=(clang libclang-rt-14-dev) ;;
  web)
    packages+=(emscripten chromium dpkg-dev xz-utils tcl ccache fonttools)
    # A machine may bring its own node and npm; Debian's are only the fallback.
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
