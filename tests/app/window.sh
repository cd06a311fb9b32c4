#!/usr/bin/env bash
# The real window under Xvfb, driven by xdotool as a player would:
#  1. the home scene: F11 and Escape through the window's own keys, the window resized to another shape
#     and the play button clicked where a headless dump places it inside the letterboxed picture,
#     Ctrl+Q; the recording of that session replays headless through the same scenes and keys;
#  2. the system message box: a dialog of the stand-in scene answered with the keyboard, recorded with
#     its answer and replayed to the same trace.
# Usage: window.sh BUILD (run inside xvfb-run, or it starts one itself)
set -euo pipefail
build=$(realpath "$1")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
salon=$build/salon
tmp=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
cd "$tmp"
fail() { echo "window test: $*" >&2; exit 1; }
ZOOM=0.5
FRAME_WIDE=640  # the iPhone 5 class, points
FRAME_HIGH=1136

# Waits up to 30 seconds for a line in a file.
await() {
  for _ in $(seq 300); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "never saw '$2' in $1"
}
# The centre of the front-most node showing the image, in frame points (y down).
place() {
  printf 'wait 1\ndump tree.txt\n' >dump.txt
  "$salon" --headless $1 --script dump.txt --writable w --pictures p >/dev/null
  local line
  line=$(grep -m1 "image=$2\$" tree.txt) || fail "no node shows $2"
  awk -v high=$FRAME_HIGH '{
    for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    print v["x"] + v["w"] / 2, high - v["y"] - v["h"] / 2
  }' <<<"$line"
}
# A point of the frame in a window of WIDE x HIGH pixels, where the frame is letterboxed: scaled to
# fit and centred.
in_window() {
  awk -v x="$1" -v y="$2" -v ww="$3" -v wh="$4" -v fw=$FRAME_WIDE -v fh=$FRAME_HIGH 'BEGIN {
    s = ww / fw < wh / fh ? ww / fw : wh / fh
    printf "%d %d\n", (ww - fw * s) / 2 + x * s, (wh - fh * s) / 2 + y * s
  }'
}
start() {
  "$salon" --zoom $ZOOM --writable w --pictures p --trace live.tsv --record rec.txt "$@" >stdout.txt 2>stderr.txt &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^salon$' | head -1)
  xdotool windowfocus --sync "$window"
}
finish() {
  xdotool windowfocus --sync "$window" key ctrl+q
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ $status -eq 0 ] || fail "status $status after Ctrl+Q: $(cat stderr.txt)"
  "$salon" --headless "$@" --script rec.txt --writable w --pictures p --trace replay.tsv >/dev/null
}
scenes() { awk -F'\t' '$2 == "scene" || $2 == "key" { print $2, $3, $4 }' "$1"; }

# 1. Play, on the home scene.
read -r px py < <(place "" home/2.png)
start
await live.tsv $'\tscene\thome'
xdotool windowfocus --sync "$window" key F11
await live.tsv $'\tkey\tf11\twindow fullscreen=1$'
xdotool windowfocus --sync "$window" key Escape
await live.tsv $'\tkey\tescape\twindow fullscreen=0$'
# Wider than the frame's shape: bars left and right.
xdotool windowsize --sync "$window" 700 300
read -r x y < <(in_window "$px" "$py" 700 300)
sleep 1  # the play button answers after the home scene's first second
xdotool mousemove --window "$window" "$x" "$y" click 1
await live.tsv $'\tscene\tloading'
finish
grep -q '^up ' rec.txt || fail "the click was not recorded"

[ "$(scenes replay.tsv)" = "$(scenes live.tsv)" ] ||
  fail "the replay differs: $(diff <(scenes live.tsv) <(scenes replay.tsv) | head -5)"

# Through ALSA on a machine without a sound card, one line says the game plays silently; the sound
# library's own errors stay off the terminal.
printf 'wait 0.2\nquit\n' >quit.txt
SDL_AUDIODRIVER=alsa "$salon" --zoom $ZOOM --writable w --pictures p --script quit.txt >/dev/null 2>alsa.txt ||
  fail "the game did not start without sound: $(head -2 alsa.txt)"
! grep -q '^ALSA lib' alsa.txt || fail "the sound library's errors reached the terminal: $(head -2 alsa.txt)"

# 2. The system message box: the stand-in's label asks whether to reset its count.
rm -f live.tsv rec.txt
start --scene standin
await live.tsv $'\tscene\tstandin'
sleep 0.5
read -r x y < <(in_window 320 341 $((FRAME_WIDE / 2)) $((FRAME_HIGH / 2)))  # the label at (320, 795)
xdotool mousemove --window "$window" "$x" "$y" click 1
# xdotool's search misses the box's window (it has no class); the window tree lists it.
box=""
for _ in $(seq 300); do
  box=$(xwininfo -root -tree | awk '$2 == "\"stand-in\":" { print $1; exit }')
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the message box did not open: $(cat stderr.txt)"
xdotool windowfocus --sync "$box" key Return
await live.tsv $'\tdialog\t'
finish --scene standin
grep -q $'\tdialog\tstand-in\t.*\tanswer=Reset$' live.tsv || fail "the box's default button was not taken: $(grep dialog live.tsv)"
grep -qx 'answer Reset' rec.txt || fail "the answer was not recorded"
cmp -s live.tsv replay.tsv || fail "the replay differs: $(diff live.tsv replay.tsv | head -5)"
echo "window test ok"
