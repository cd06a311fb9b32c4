#!/usr/bin/env bash
# join_captions.sh OUT LINE_FILE...: the caption table, one voice line a row in the manifest's order.
set -euo pipefail
out=$1
shift
tmp=$out.tmp
{
  printf '# path\tseconds\twords\n'
  cat "$@"
} >"$tmp"
mv "$tmp" "$out"
