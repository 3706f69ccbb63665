#!/usr/bin/env bash
# Runs every test; the render tests need a display, so without one they run under Xvfb.
set -euo pipefail
build="$1"
# The run gets a temporary folder of its own: whatever the game or a test leaves in it is found
# below, and nothing the run does touches anyone else's.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/stackfort-test-run.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp"
# JOBS shares the machine with other work; every core by default.
cmd=(ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  cmd=(xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}")
fi
# ctest pads every result line with dots to the longest test name, and parameterised tests carry
# a byte dump of their parameter; without both a line fits a terminal. pipefail keeps ctest's
# exit status.
"${cmd[@]}" | sed -u -E 's/  # GetParam\(\) = [^.]*//; s/[0-9]+-byte object <[^>]*>/<param>/g; s/ ?\.{3,} +/  /g'
left="$(find "$tmp" -mindepth 1 -maxdepth 1 -name 'stackfort*' -printf '%f\n')"
if [ -n "$left" ]; then
  echo "The run left temporary files behind:" >&2
  echo "$left" >&2
  exit 1
fi
echo "No temporary files left behind."
