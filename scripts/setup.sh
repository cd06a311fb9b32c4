#!/usr/bin/env bash
# Installs the Debian packages the build, the content generators and the tests need.
# Does nothing when they are all present. "setup.sh web" adds what the web build needs.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcairo2-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libpugixml-dev libboost-stacktrace-dev libjpeg-dev zlib1g-dev libdeflate-dev
  espeak-ng sox libsox-fmt-mp3 lame
  fonts-liberation2 fonts-comic-neue fontconfig
  xvfb xauth xdotool imagemagick
  dpkg-dev file xfonts-base x11-utils
  clang libclang-rt-14-dev
)

# Emscripten, the tool that unpacks Debian's sources, and the browser and node that run the web tests.
[ "${1:-}" = web ] && packages+=(emscripten dpkg-dev nodejs chromium)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
