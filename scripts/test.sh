#!/usr/bin/env bash
# Runs every test; the render tests need a display, so without one they run under Xvfb.
set -euo pipefail
build="$1"
cmd=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  cmd=(xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}")
fi
# ctest pads every result line with dots to the longest test name, and parameterised tests carry
# a byte dump of their parameter; without both a line fits a terminal. pipefail keeps ctest's
# exit status.
"${cmd[@]}" | sed -u -E 's/  # GetParam\(\) = [^.]*//; s/[0-9]+-byte object <[^>]*>/<param>/g; s/ ?\.{3,} +/  /g'
