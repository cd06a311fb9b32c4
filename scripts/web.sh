#!/usr/bin/env bash
# The game in a browser: builds build-web/salon.html (+ .js, .wasm, .data) and build-web/node/salon.js
# from Debian's packages alone, and with "test" runs the web tests (node, then headless Chromium).
# Usage: scripts/web.sh [test]
# The content comes from the desktop build (build/, made here when missing); the libraries from
# scripts/web-deps.sh, cached outside the clone (SALON_WEB_CACHE).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh web
# Emscripten's tools find their node modules only here when node is not Debian's own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

if [ ! -x build/salon ] || [ ! -d build/assets ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target salon content
fi

prefix=$(bash scripts/web-deps.sh)
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSALON_WEB_DEPS="$prefix" \
  -DSALON_WEB_ASSETS="$PWD/build/assets" -DSALON_TESTS=OFF -DSALON_CONTENT=OFF >/dev/null
cmake --build build-web

if [ "${1:-}" = test ]; then
  node --test tests/web/
fi
