#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/io/prefab.h"
#include "game/resources/stack.h"

namespace engine {
class GameObject;
}

namespace game {

// The floating list of what a station still needs: one row per requirement record, each row a
// copy of the row template showing "received/required" beside the kind's icon.
class RequirementPanel {
  public:
    // Shows the panel with one row per record, `rowSpacing` apart upwards: rows shown before are
    // rewritten, missing ones made from the template and extra ones destroyed.
    static void show(engine::GameObject& panel, engine::GameObject& rowContainer,
                     const engine::ObjectTemplate& rowTemplate, const std::vector<Stack>& records,
                     float rowSpacing);
};

}  // namespace game
