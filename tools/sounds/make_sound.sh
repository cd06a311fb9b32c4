#!/usr/bin/env bash
# make_sound.sh OUT "RECIPE" [CAPTION_FILE NAME]: one sound of the game, encoded as MP3 (also for a
# ".m4a" name: the audio engine sniffs the content). RECIPE is "voice CAPTION", "effect NAME", "loop NAME"
# or "music NAME". For a voice, CAPTION_FILE gets the caption table's line "NAME<TAB>SECONDS<TAB>CAPTION":
# the game shows the words for as long as the line lasts without asking an audio device.
set -euo pipefail
out=$1
kind=${2%% *}
arg=${2#* }
caption_file=${3:-}
name=${4:-}
tmp=$(mktemp -d)
# What the recipe's tools said goes to standard error (kept as 3) on the way out, whatever the way.
exec 3>&2
trap 'if [ -s "$tmp/said" ]; then cat "$tmp/said" >&3; fi; rm -rf "$tmp"' EXIT
wav=$tmp/out.wav
R=44100
# Repeatable noise (-R): the same recipe gives the same sound on every build.
synth() { sox -R -q -n -r $R -c 1 -b 16 "$@"; }

effect() {
  case $1 in
    whoosh) synth $wav synth 0.22 pinknoise band 1400 800 fade q 0.02 0.22 0.12 gain 2 ;;
    pop) synth $wav synth 0.09 sine 620-1250 fade q 0.005 0.09 0.06 gain -3 ;;
    click) synth $wav synth 0.07 sine 880 sine 1320 remix - fade q 0.002 0.07 0.05 gain -2 ;;
    tick) synth $wav synth 0.05 sine 1600 fade q 0.002 0.05 0.04 gain -4 ;;
    toggle)
      synth $tmp/a.wav synth 0.06 sine 700 fade q 0.002 0.06 0.03
      synth $tmp/b.wav synth 0.08 sine 1050 fade q 0.002 0.08 0.05
      sox -q $tmp/a.wav $tmp/b.wav $wav gain -3 ;;
    close) synth $wav synth 0.16 sine 900-380 fade q 0.005 0.16 0.08 gain -3 ;;
    swipe-left) synth -c 2 $wav synth 0.28 pinknoise sine 1400-500 remix 1v0.8,2v0.15 band 1500 1200 fade q 0.03 0.28 0.15 gain 3 ;;
    swipe-right) synth -c 2 $wav synth 0.28 pinknoise sine 500-1400 remix 1v0.8,2v0.15 band 1500 1200 fade q 0.03 0.28 0.15 gain 3 ;;
    shutter)
      synth $tmp/a.wav synth 0.04 whitenoise gain -6 highpass 2000 fade q 0.001 0.04 0.03
      synth $tmp/g.wav trim 0 0.07
      synth $tmp/b.wav synth 0.06 whitenoise band 3000 1500 fade q 0.001 0.06 0.05
      sox -q $tmp/a.wav $tmp/g.wav $tmp/b.wav $wav gain -2 ;;
    squish) synth $wav synth 0.25 brownnoise lowpass 900 tremolo 28 70 fade q 0.02 0.25 0.12 gain -n -1 ;;
    scratch) synth $wav synth 0.3 whitenoise band 3500 1200 tremolo 18 80 fade q 0.02 0.3 0.1 gain 0 ;;
    ting) synth $wav synth 0.5 sine 1800 sine 2710 remix - fade q 0.002 0.5 0.45 gain -6 ;;
    ting-high) synth $wav synth 0.4 sine 2400 sine 3600 remix - fade q 0.002 0.4 0.36 gain -7 ;;
    hiss) synth $wav synth 0.45 whitenoise lowpass 4000 fade q 0.05 0.45 0.3 gain -2 ;;
    plop) synth $wav synth 0.14 sine 420-160 fade q 0.005 0.14 0.1 gain -1 ;;
    plop-low) synth $wav synth 0.16 sine 300-110 fade q 0.005 0.16 0.1 gain -n -1 ;;
    puff) synth $wav synth 0.3 pinknoise lowpass 1200 fade q 0.01 0.3 0.25 gain -3 ;;
    puff-high) synth $wav synth 0.25 pinknoise band 2200 1200 fade q 0.01 0.25 0.2 gain 2 ;;
    *) echo "make_sound: unknown effect $1" >&2; exit 1 ;;
  esac
}

# Loops: steady textures of about two seconds that join without a click.
loop() {
  case $1 in
    bubbles)
      parts=()
      for i in 0 1 2 3 4 5 6 7 8 9 10 11; do
        f=$((500 + (i * 373) % 900)); d=0.0$((6 + i % 4))
        synth $tmp/p$i.wav synth $d sine $f-$((f * 2)) fade q 0.003 $d 0.03 gain -6
        synth $tmp/s$i.wav trim 0 0.$((5 + (i * 7) % 9))
        parts+=($tmp/p$i.wav $tmp/s$i.wav)
      done
      sox -q "${parts[@]}" $tmp/raw.wav
      sox -q $tmp/raw.wav $wav trim 0 1.6 fade 0.01 1.6 0.01 ;;
    shower) synth $wav synth 2.0 pinknoise highpass 800 lowpass 7000 tremolo 9 15 fade 0.02 2.0 0.02 gain 1 ;;
    scrub) synth $wav synth 1.6 brownnoise band 1500 1200 tremolo 5 85 fade 0.02 1.6 0.02 gain 0 ;;
    snips)
      synth $tmp/c.wav synth 0.03 square 2200 fade q 0.001 0.03 0.02 gain -12
      synth $tmp/s.wav trim 0 0.17
      sox -q $tmp/c.wav $tmp/s.wav $tmp/c.wav $tmp/s.wav $tmp/c.wav $tmp/s.wav $tmp/c.wav $tmp/s.wav $wav ;;
    steam) synth $wav synth 2.0 whitenoise lowpass 3000 highpass 300 tremolo 0.5 30 fade 0.05 2.0 0.05 gain -2 ;;
    squelch) synth $wav synth 1.6 brownnoise lowpass 700 tremolo 3 90 fade 0.02 1.6 0.02 gain -n -1 ;;
    powder) synth $wav synth 1.6 pinknoise band 2500 1500 tremolo 4 60 fade 0.02 1.6 0.02 gain 0 ;;
    powder-soft) synth $wav synth 1.6 pinknoise band 1800 1200 tremolo 3 50 fade 0.02 1.6 0.02 gain 0 ;;
    *) echo "make_sound: unknown loop $1" >&2; exit 1 ;;
  esac
}

# Music: a melody over a bass and chord pattern, one sox note per beat, joined into a loop.
note() {  # FILE SECONDS TONE...
  local f=$1 d=$2; shift 2
  local tones=()
  for t in "$@"; do tones+=(pluck "$t"); done
  synth -c 1 $f synth $d "${tones[@]}" remix - fade q 0.005 $d $(awk "BEGIN{print $d*0.6}") norm -3
}
music() {
  local beat chords melody
  case $1 in
    home) beat=0.42
      chords=("C3 E4 G4" "A2 E4 A4" "F2 C4 F4" "G2 D4 B4")
      melody=(E5 G5 C6 G5  E5 A5 C6 A5  F5 A5 C6 A5  D5 G5 B5 D6) ;;
    gameplay) beat=0.3
      chords=("D3 F4 A4" "G2 F4 B4" "C3 E4 G4" "A2 E4 G4")
      melody=(A5 F5 D5 F5  G5 B5 D6 B5  G5 E5 C5 E5  A5 G5 E5 C5) ;;
    show) beat=0.34
      chords=("A2 C4 E4" "F2 C4 A4" "C3 E4 G4" "G2 D4 B4")
      melody=(E5 A5 C6 E6  F5 A5 C6 A5  G5 C6 E6 C6  D6 B5 G5 D5) ;;
    *) echo "make_sound: unknown music $1" >&2; exit 1 ;;
  esac
  local parts=() i=0
  for round in 1 2 3; do
    for bar in 0 1 2 3; do
      for step in 0 1 2 3; do
        # The middle round turns each bar's figure round, so the loop is not one phrase thrice.
        local k=$step
        [ $round -eq 2 ] && k=$((3 - step))
        local m=${melody[$((bar * 4 + k))]}
        if [ $step -eq 0 ]; then
          # shellcheck disable=SC2086
          note $tmp/n$i.wav $beat ${chords[$bar]} $m
        else
          note $tmp/n$i.wav $beat $m
        fi
        parts+=($tmp/n$i.wav); i=$((i + 1))
      done
    done
  done
  sox -q "${parts[@]}" $tmp/raw.wav
  sox -q $tmp/raw.wav $wav gain -8 reverb 30 50 60 gain -n -4
}

# A warning (sox's "clipped N samples") is a recipe driven past full scale: an error, so that the
# build stays quiet and no sound is clipped.
case $kind in
  voice)
    espeak-ng -v en+f3 -s 150 -p 62 -w $tmp/v.wav "$arg"
    sox -q $tmp/v.wav -r $R -c 1 $wav gain -n -2 ;;
  effect) effect "$arg" ;;
  loop) loop "$arg" ;;
  music) music "$arg" ;;
  *) echo "make_sound: unknown recipe $2" >&2; exit 1 ;;
esac 2>"$tmp/said"
if [ -s "$tmp/said" ]; then
  echo "make_sound: $out ($2): the recipe warns; a warning is an error here:" >&2
  exit 1
fi
if [ "$kind" = voice ] && [ -n "$caption_file" ]; then
  LC_ALL=C printf '%s\t%.3f\t%s\n' "$name" "$(soxi -D $wav)" "$arg" >"$caption_file"
fi
mkdir -p "$(dirname "$out")"
lame --quiet -b 96 -m m $wav "$tmp/out.mp3"
mv "$tmp/out.mp3" "$out"
