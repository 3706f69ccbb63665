#!/usr/bin/env bash
# Runs every benchmark and reports medians; the render benchmarks need a display, so without one
# they all run under Xvfb.
set -euo pipefail
build="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${STACKFORT_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  STACKFORT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
for b in "$build"/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
