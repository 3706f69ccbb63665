/*
 * Builds the grid of level buttons once, when the object starts. The number comes from
 * levelsOffered, which weighs the saved progress and the running scene against the build list;
 * start then makes that many copies of the template under this object's transform. Progress saved
 * later does not add buttons to a grid already built.
 */
#include "game/core/level_select.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/instantiate.h"
#include "engine/io/start_spawns.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/level_button.h"
#include "game/core/progress.h"

namespace game {

int LevelSelect::levelsOffered() const {
    engine::World& world = this->world();
    engine::BuildList build;
    std::vector<std::string> errors;
    // A build list that does not load counts as no levels, so no button is made; the collected
    // errors are not reported here.
    const int levels = build.load(engine::AssetCache::of(world).dataDir().string(), errors)
                           ? static_cast<int>(build.scenes().size())
                           : 0;
    // The running level counts as reached even when it was chosen on the command line.
    const int reached = std::max(Progress::load(true).reached, gameObject().scene().buildIndex());
    // `reached` is an index and the result a count: reached 3 offers the four levels 0 to 3, or
    // three if the list has only three scenes.
    return std::min(reached + 1, levels);
}

void LevelSelect::start() {
    if (!buttonTemplate) return;
    const int levels = levelsOffered();
    const int current = gameObject().scene().buildIndex();
    // At least 1, because it divides below.
    const int perRowClamped = std::max(perRow, 1);
    for (int i = 0; i < levels; ++i) {
        engine::GameObject& button =
            engine::instantiate(gameObject().scene(), buttonTemplate, &transform());
        button.name = "Level" + std::to_string(i + 1);
        const int row = i / perRowClamped, column = i % perRowClamped;
        // The last row may be short: with 7 levels and 5 in a row, row 1 holds min(5, 7 - 5) = 2.
        const int inRow = std::min(perRowClamped, levels - row * perRowClamped);
        if (auto* rect = button.getComponent<engine::UIRect>()) {
            rect->anchorMin = rect->anchorMax = {0.5f, 1.f};
            // Centres each row on the anchor at the top middle. At spacing 180, five buttons run
            // from x = -360 to 360 and a row of two sits at -90 and 90; row 0 is at y = -90, row 1
            // at -270.
            rect->position = {
                (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * spacing,
                -0.5f * spacing - static_cast<float>(row) * spacing};
        }
        if (auto* image = button.getComponent<engine::UIImage>())
            image->color = i == current ? currentColor : color;
        // The index counts from 0 while the name and label count from 1, so the button marked 3
        // loads index 2.
        if (auto* choice = button.getComponent<LevelButton>()) choice->buildIndex = i;
        if (auto* label = button.getComponentInChildren<engine::UIText>())
            label->text = std::to_string(i + 1);
    }
}

namespace {
const engine::TypeRegistration<LevelSelect> reg(
    "LevelSelect", [](engine::TypeBuilder<LevelSelect>& t) {
        t.base<engine::Component>()
            .field<&LevelSelect::buttonTemplate>(
                "Copied for each level's button; its LevelButton loads the level")
            .field<&LevelSelect::perRow>("Buttons in one row")
            .field<&LevelSelect::spacing>(
                "Distance between the centres of neighbouring buttons, in canvas units")
            .field<&LevelSelect::color>("Colour of the other levels' buttons")
            .field<&LevelSelect::currentColor>("Colour of the running level's button");
    });
// A button per level offered, as it starts.
const engine::StartSpawnDeclaration<LevelSelect> buttons(
    [](const LevelSelect& s, std::vector<const engine::ObjectTemplate*>& out) {
        out.push_back(&s.buttonTemplate);
    });
}  // namespace

}  // namespace game
