#!/usr/bin/env bash
# Builds the fuzz targets with clang under the address and undefined-behaviour sanitizers (float
# conversions included) and runs each for a bounded time on a copy of its seed corpus. Any finding
# fails the run. Usage: scripts/fuzz.sh [SECONDS_EACH]  (default 40)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
targets=(config_csv catalogue particles image script)
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"
# The public test files and the committed scripts seed them too.
declare -A extra=(
  [config_csv]="$PWD/tests/data/csv-spectrum/csvs"
  [particles]="$PWD/tests/data/particles"
  [image]="$PWD/tests/data/pngsuite"
  [script]="$PWD/tests/app/scripts"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  echo "fuzz: $t for ${seconds}s" >&2
  # New inputs go to the scratch folder; the committed seeds are only read.
  (cd "$work" && "$OLDPWD/build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 "$work/$t" "$OLDPWD/fuzz/corpus/$t" ${extra[$t]:-} 2>"$work/$t.log") || {
    tail -60 "$work/$t.log" >&2
    echo "fuzz: $t found a failure (its input is in the log above)" >&2
    exit 1
  }
  grep -E "^stat::number_of_executed_units|^Done" "$work/$t.log" >&2 || true
done
