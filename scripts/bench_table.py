#!/usr/bin/env python3
"""Reads the JSON results of the benchmarks and prints one Markdown table: every figure that has a
target, the target, and whether it holds. Usage: bench_table.py RESULT.json..."""
import json
import re
import sys

# (pattern of "program benchmark", counter, comparison, target, what it is)
TARGETS = [
    (r"stress_bench BM_StressFrame", "ratio", "<=", 1.25, "stress frame, median / bare-Bullet floor"),
    (r"stress_bench BM_StressFrameThroughScript", "ratio", "<=", 1.25,
     "stress frame under an input script, median / floor"),
    (r"armies_bench BM_ArmiesOnTheStressContent", "ratio_100", "<=", 1.25,
     "stress content with 100 walking units, mean frame / bare Bullet + Detour floor"),
    (r"armies_bench BM_ArmiesOnTheStressContent", "ratio_200", "<=", 1.25,
     "stress content with 200 walking units, mean frame / bare Bullet + Detour floor"),
    (r"armies_bench BM_ArmiesOnTheStressContent", "unit_ratio_100", "<=", 1.25,
     "a unit's cost a frame at 100 units / the floor's"),
    (r"armies_bench BM_ArmiesOnTheStressContent", "unit_ratio_200", "<=", 1.25,
     "a unit's cost a frame at 200 units / the floor's"),
    (r"armies_bench BM_ArmiesOnTheStressContent", "unit_cost_growth", "<=", 1.2,
     "a unit's cost a frame at 200 units / at 100 (1: linear in the count)"),
    (r"level_play_bench LevelPlayedByTheBot/build_index:\d+", "game_s_per_wall_s", ">=", 2000,
     "bot play, game seconds per wall second"),
    (r"level_play_bench LevelPlayedByTheBot/build_index:\d+", "allocs_per_warm_frame", "<=", 0,
     "bot play, heap allocations per warm frame"),
    (r"level_play_bench LevelPlayedByTheBot/build_index:\d+", "won", ">=", 1, "bot play, level won"),
    (r"level_replay_bench LevelReplayedFromItsRecording/build_index:\d+", "ratio", "<=", 1.1,
     "replay of a recorded bot win, wall time / the bot's (same game: 1 within noise)"),
    (r"level_replay_bench LevelReplayedFromItsRecording/build_index:\d+", "same_end", ">=", 1,
     "replay of a recorded bot win ends in the same world"),
    (r"level_load_bench LevelFirstLoad/build_index:\d+", "first_load_ms", "<=", 10,
     "first load of a new process, ms"),
    # Shots and the spawns read from files allocate by design; everything else steady does not.
    (r"(core|tween|unit_ai|projectile|physics|stress)_bench .*"
     r"|spawn_bench BM_SpawnChurnCompiled|turret_bench BM_Turrets(Searching|Aiming).*",
     "allocs_per_frame", "<=", 0, "heap allocations per frame"),
]


def holds(value, op, target):
    return value <= target if op == "<=" else value >= target


def main(paths):
    rows = []
    for path in paths:
        with open(path) as f:
            results = json.load(f).get("benchmarks", [])
        program = path.rsplit("/", 1)[-1].removesuffix(".json")
        for b in results:
            # Repeated runs report aggregates; the median stands for them.
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            # Fixed iteration counts are part of the name; they say nothing about the figure.
            name = re.sub(r"/iterations:\d+", "", b.get("run_name", b["name"]))
            for pattern, counter, op, target, what in TARGETS:
                if counter in b and re.fullmatch(pattern, f"{program} {name}"):
                    value = b[counter]
                    rows.append((f"{program} {name}", what, value, f"{op} {target:g}",
                                 "yes" if holds(value, op, target) else "**no**"))
    print("| benchmark | figure | value | target | holds |")
    print("| --- | --- | --- | --- | --- |")
    for bench, what, value, target, ok in rows:
        print(f"| {bench} | {what} | {value:.3g} | {target} | {ok} |")
    missed = sum(1 for r in rows if r[4] != "yes")
    print(f"\n{len(rows) - missed} of {len(rows)} targets hold.")


if __name__ == "__main__":
    main(sys.argv[1:])
