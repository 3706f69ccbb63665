#!/usr/bin/env bash
# Runs every benchmark, reports medians, and ends with one table of every figure that has a target
# and whether it holds. The render benchmarks need a display, so without one they all run under
# Xvfb.
set -euo pipefail
build="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${STACKFORT_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  STACKFORT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
# The results stay beside the build, so the table can be printed again from the last run.
results="$build/bench_results"
rm -rf "$results"
mkdir -p "$results"
for b in "$build"/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$(basename "$b").json" --benchmark_out_format=json
done
# The browser build's budgets (`make bench` builds it first).
web="${WEB_BUILD:-build-web}"
if [ -f "$web/stackfort.js" ]; then
  echo "== web_bench"
  node "$(dirname "$0")/../bench/web_bench.mjs" "$build/stackfort" "$web"
fi
echo
"$(dirname "$0")/bench_table.py" "$results"/*.json
