#!/usr/bin/env bash
# Fails when a module includes one it may not: platform and core sit at the bottom and nothing
# points up. Reads the #include lines of src/; the table below is the allowed picture, and the
# table itself must hold no cycle. The game's folders are modules of their own: core is the hub
# that may reach them all, and the folders below it reach core only through its small headers
# (what they need of the game manager is in game_context.h), so that no cycle runs through the
# manager either. Also fails when a member of a core class is defined outside core: the object
# model would then name a layer above it, and core could not link on its own.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"

# The top-level classes of core, and every definition of one of their members elsewhere: a line
# that starts with (at most) a return type and then `CoreClass::member(`.
coreClasses=$(grep -hE '^(class|struct) [A-Za-z_]+[^;]*$' engine/core/*.h |
  sed -E 's/^(class|struct) ([A-Za-z_]+).*/\2/' | sort -u | paste -sd'|')
definedAbove=$(find . \( -name '*.h' -o -name '*.cpp' \) -not -path './engine/core/*' | sed 's|^\./||' |
  sort | xargs grep -nE "^([A-Za-z_][A-Za-z_0-9:<>,*& ]*[ *&])?($coreClasses)::~?[A-Za-z_][A-Za-z_0-9]*\(" \
    /dev/null || true)
if [ -n "$definedAbove" ]; then
  echo "$definedAbove" | sed 's/$/  <- a core class member defined outside core/' >&2
  echo "core declares what a module above it defines" >&2
  exit 1
fi

# module: the modules it may include besides itself ("engine/*", "game/*": any of them)
table='
engine/core:
engine/platform: engine/core
engine/analytics: engine/core engine/platform
engine/reflect: engine/core
engine/routine: engine/core
engine/bt: engine/core
engine/mesh: engine/core engine/reflect
engine/io: engine/core engine/reflect
engine/tween: engine/core engine/reflect
engine/anim: engine/core engine/reflect
engine/physics: engine/core engine/reflect engine/mesh
engine/nav: engine/core engine/reflect engine/mesh engine/physics engine/platform
engine/render: engine/core engine/reflect engine/mesh engine/platform
engine/ui: engine/core engine/reflect engine/platform engine/render
engine/audio: engine/core engine/platform
engine/editor: engine/core engine/reflect engine/platform engine/io engine/render
game/core: engine/* game/*
game/player: engine/* game/core
game/ai: engine/* game/core
game/utilities: engine/* game/core game/player
game/resources: engine/* game/core game/player
game/castles: engine/* game/core game/player game/resources
game/cameras: engine/* game/core game/player game/resources
game/stations: engine/* game/core game/player game/resources game/cameras
game/weapons: engine/* game/core game/player game/stations
bot: engine/* game/*
app: engine/* game/* bot
'
# The headers of game/core that the folders below it may include: none of them includes a folder.
narrowCore='game_context.h better_wait_for_seconds.h tag_manager.h ui_controller.h game_sounds.h'

find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | xargs grep -nE '^#include ["<]' /dev/null |
  awk -v table="$table" -v narrowCore="$narrowCore" '
    function moduleOf(path,   parts) {
      split(path, parts, "/")
      return parts[1] == "engine" || parts[1] == "game" ? parts[1] "/" parts[2] : parts[1]
    }
    # Depth-first walk of the table: a module met again while still on the path closes a cycle.
    function walk(m,   j, k, next_, may) {
      if (state[m] == 2) return 0
      if (state[m] == 1) { print "the table of directions has a cycle through " m; return 1 }
      state[m] = 1
      k = split(allowed[m], may, " ")
      for (j = 1; j <= k; j++) {
        next_ = may[j]
        if (next_ ~ /\*$/ || !(next_ in known)) continue
        if (walk(next_)) return 1
      }
      state[m] = 2
      return 0
    }
    BEGIN {
      n = split(table, rows, "\n")
      for (i = 1; i <= n; i++) {
        if (rows[i] == "") continue
        split(rows[i], kv, ":")
        known[kv[1]] = 1
        allowed[kv[1]] = kv[2]
      }
      for (m in known) if (walk(m)) { bad++; break }
      c = split(narrowCore, headers, " ")
      for (i = 1; i <= c; i++) narrow["game/core/" headers[i]] = 1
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
      if (module ~ /^game\//) {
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
      if ((file in narrow) && used ~ /^game\// && used != "game/core") {
        print file ":" line ": a header the folders below core include may not include " target
        bad++; next
      }
      if (used == module) next
      if (module ~ /^game\// && module != "game/core" && used == "game/core" && !(target in narrow)) {
        print file ":" line ": " module " reaches core only through " narrowCore ", not " target
        bad++; next
      }
      ok = 0
      m = split(allowed[module], may, " ")
      for (j = 1; j <= m; j++)
        if (used == may[j] || (may[j] ~ /\/\*$/ && index(used, substr(may[j], 1, length(may[j]) - 1)) == 1))
          ok = 1
      if (!ok) { print file ":" line ": " module " may not include " target; bad++ }
    }
    END {
      if (bad) { print bad " include(s) against the module directions"; exit 1 }
      print "module directions hold"
    }' >&2
