#!/usr/bin/env bash
# Builds the browser game into OUT (default build-web): OUT/site/ is the static site, OUT/stackfort.js
# the command line under node. The libraries' sources are unpacked once and the compiler's output
# is kept by ccache, so a fresh clone on the same machine, wherever it is, rebuilds from the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-web}"
jobs="${JOBS:-$(nproc)}"
./scripts/web_sources.sh "$out"
# em++ runs node scripts that live in Debian's node module folder.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
  # Paths inside the checkout are hashed relative to it, so a fresh clone in another folder (as CI
  # makes) compiles from the objects an earlier one left instead of starting cold.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$out/Makefile" ]; then
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DSTACKFORT_TESTS=OFF -DSTACKFORT_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "${launcher[@]}" >/dev/null
fi
cmake --build "$out" -j "$jobs"
