#!/usr/bin/env bash
# Runs every fuzz harness for a while: `fuzz/run.sh BUILD_DIR SECONDS_EACH [PARALLEL]`.
# Seeds come from the shipped data and the test scenarios; each corpus grows in
# BUILD_DIR/fuzz-corpus/NAME. An input that crashes, hangs or runs out of memory is saved under
# fuzz/regressions/NAME/, where the normal test suite replays it.
set -euo pipefail
build="$1"
seconds="${2:-60}"
parallel="${3:-2}"
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=(scene prefab asset build_list input_script scene_run)

run_one() {
  local name="$1"
  local corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus" "$root/fuzz/regressions/$name"
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=262144 \
    -dict="$root/fuzz/json.dict" -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/regressions/$name/" \
    "$corpus" "$root/data" "$root/tests/scenarios" "$root/fuzz/regressions/$name" \
    >"$build/fuzz-$name.log" 2>&1 || true
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$name.log" | grep -o '[0-9]*$' || echo "?")
  echo "$name: ${runs} executions (log: $build/fuzz-$name.log)"
}

export -f run_one
export build seconds root
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'
found=$(find "$root/fuzz/regressions" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) -newer "$build/fuzz_scene" | wc -l)
if [ "$found" -gt 0 ]; then
  echo "fuzz: $found new failing input(s) under fuzz/regressions/"
  exit 1
fi
