#!/usr/bin/env bash
# Runs every fuzz harness for a while: `fuzz/run.sh BUILD_DIR SECONDS_EACH [PARALLEL [NAME...]]`
# (every harness when none is named). Seeds come from the shipped data and the test scenarios;
# each corpus grows in BUILD_DIR/fuzz-corpus/NAME. An input that crashes, hangs or runs out of memory is saved under
# fuzz/regressions/NAME/, where the normal test suite replays it.
set -euo pipefail
build="$1"
seconds="${2:-60}"
parallel="${3:-2}"
root="$(cd "$(dirname "$0")/.." && pwd)"
shift $(($# < 3 ? $# : 3))
targets=(scene prefab asset build_list input_script scene_run data_set)
[ $# -gt 0 ] && targets=("$@")

# The several-file harness starts from each shipped level as it is and from each with one of its
# prefabs or assets carried in the input, for the mutations to change.
data_set_seeds="$build/fuzz-seeds/data_set"
mkdir -p "$data_set_seeds"
python3 - "$root/data" "$data_set_seeds" <<'PY'
import json, pathlib, sys
data, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
scenes = json.loads((data / "build.json").read_text())["scenes"]
files = sorted(p.relative_to(data).as_posix() for p in data.rglob("*.json")
               if p.parts[len(data.parts)] in ("prefabs", "assets"))
for i, scene in enumerate(scenes):
    (out / f"level{i}.json").write_text(json.dumps({"scene": scene, "files": {}}))
    (out / f"level{i}_scene.json").write_text(
        json.dumps({"scene": scene, "files": {scene: json.loads((data / scene).read_text())}}))
for j, f in enumerate(files):
    seed = {"scene": scenes[j % len(scenes)], "files": {f: json.loads((data / f).read_text())}}
    (out / f"file{j}.json").write_text(json.dumps(seed))
PY

run_one() {
  local name="$1"
  local corpus="$build/fuzz-corpus/$name"
  local seeds=("$root/data" "$root/tests/scenarios")
  [ "$name" = data_set ] && seeds=("$build/fuzz-seeds/data_set")
  mkdir -p "$corpus" "$root/fuzz/regressions/$name"
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=262144 \
    -dict="$root/fuzz/json.dict" -print_final_stats=1 \
    -artifact_prefix="$root/fuzz/regressions/$name/" \
    "$corpus" "${seeds[@]}" "$root/fuzz/regressions/$name" \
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
