#!/usr/bin/env bash
# The program as a user installs it.
#   install.sh BUILD install   installs into a fresh prefix and plays the installed program from another
#                              folder: it must find its content under share/salon
#   install.sh BUILD package   makes the .deb, checks what it holds and depends on, and plays the program
#                              unpacked from it into a scratch root
set -euo pipefail
build=$1
mode=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*" >&2; exit 1; }

# The program under PREFIX, started from a folder of its own, finds its content and plays the home scene.
plays_from_elsewhere() {
  local prefix=$1
  mkdir "$tmp/elsewhere"
  (
    cd "$tmp/elsewhere"
    printf 'wait 1\ndump tree.txt\n' >script.txt
    "$prefix/bin/salon" --headless --script script.txt --trace trace.tsv --writable w --pictures p >/dev/null
    grep -q $'\tscene\thome' trace.tsv || fail "the home scene did not start"
    ! grep -q $'\tmissing\t' trace.tsv || fail "content missing: $(grep -m3 $'\tmissing\t' trace.tsv)"
    grep -q 'image=home/' tree.txt || fail "the home scene shows none of its pictures"
  )
}

case "$mode" in
  install)
    cmake --install "$build" --prefix "$tmp/usr" >/dev/null
    for f in bin/salon share/applications/salon.desktop share/salon/assets/app.csv \
             share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/salon.png; do
      [ -f "$tmp/usr/$f" ] || fail "not installed: $f"
    done
    grep -qx 'Exec=salon' "$tmp/usr/share/applications/salon.desktop" || fail "the menu entry does not start salon"
    plays_from_elsewhere "$tmp/usr"
    ;;
  package)
    cpack -G DEB -B "$tmp" --config "$build/CPackConfig.cmake" >/dev/null
    deb=$(ls "$tmp"/salon_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for d in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpixman-1-0 libcurl4 \
             fonts-liberation2 fonts-comic-neue; do
      [[ "$depends" == *"$d"* ]] || fail "the package does not depend on $d: $depends"
    done
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/salon ./usr/share/applications/salon.desktop ./usr/share/salon/assets/app.csv \
             ./usr/share/icons/hicolor/48x48/apps/salon.png; do
      grep -q " $f\$" <<<"$contents" || fail "the package does not hold $f"
    done
    dpkg-deb -x "$deb" "$tmp/root"
    plays_from_elsewhere "$tmp/root/usr"
    ;;
  *) fail "usage: install.sh BUILD install|package" ;;
esac
