#!/usr/bin/env bash
# Fails when a module includes one it may not: platform and core sit at the bottom and nothing
# points up. Reads the #include lines of src/; the table below is the allowed picture.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"

# module: the modules it may include besides itself ("engine/*": any engine module)
table='
engine/core:
engine/platform: engine/core
engine/reflect: engine/core
engine/routine: engine/core
engine/bt: engine/core
engine/mesh: engine/core engine/reflect
engine/io: engine/core engine/reflect
engine/tween: engine/core engine/reflect
engine/anim: engine/core engine/reflect
engine/physics: engine/core engine/reflect engine/mesh
engine/nav: engine/core engine/reflect engine/mesh engine/physics
engine/render: engine/core engine/reflect engine/mesh engine/platform engine/io
engine/ui: engine/core engine/reflect engine/platform engine/render
game: engine/*
bot: engine/* game
app: engine/* game bot
'

find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | xargs grep -nE '^#include ["<]' /dev/null |
  awk -v table="$table" '
    function moduleOf(path,   parts) {
      split(path, parts, "/")
      return parts[1] == "engine" ? parts[1] "/" parts[2] : parts[1]
    }
    BEGIN {
      n = split(table, rows, "\n")
      for (i = 1; i <= n; i++) {
        if (rows[i] == "") continue
        split(rows[i], kv, ":")
        known[kv[1]] = 1
        allowed[kv[1]] = kv[2]
      }
    }
    {
      # file:line:#include ...
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      module = moduleOf(file)
      if (!(module in known)) {
        if (!(module in reported)) print file ": module " module " is not in the table of directions"
        reported[module] = 1; bad++; next
      }
      if (module == "game") {
        # Behind the physics facade, and the libraries only the engine calls.
        if (text ~ /"engine\/physics\/(physics_world|bullet|contact_tracker|shape_cache|shape_desc)\.h"/ ||
            text ~ /<(SDL|GL\/|glad|btBullet|Bullet|LinearMath|Detour|DetourCrowd|Recast|imgui)/) {
          print file ":" line ": game code uses the engine, not " text; bad++; next
        }
      }
      if (text !~ /^#include "/) next
      target = text; sub(/^#include "/, "", target); sub(/".*/, "", target)
      if (target !~ /\//) next
      used = moduleOf(target)
      if (used == module) next
      ok = 0
      m = split(allowed[module], may, " ")
      for (j = 1; j <= m; j++)
        if (used == may[j] || (may[j] == "engine/*" && used ~ /^engine\//)) ok = 1
      if (!ok) { print file ":" line ": " module " may not include " target; bad++ }
    }
    END {
      if (bad) { print bad " include(s) against the module directions"; exit 1 }
      print "module directions hold"
    }' >&2
