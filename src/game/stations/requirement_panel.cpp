/*
 * Brings the rows under a container in line with a list of requirement records. Existing rows are
 * matched to records by position and rewritten, surplus rows are destroyed, and rows still lacking
 * are instantiated; each then gets its label, icon and height from its record. Nothing is
 * remembered between calls: the container's children are the only state.
 */
#include "game/stations/requirement_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/io/instantiate.h"
#include "engine/ui/ui_widgets.h"
#include "game/resources/resource_data.h"

namespace game {

namespace {
template <class T>
T* onChild(engine::GameObject& row, int index) {
    // A template with fewer children, or a child without the component, gives null, and showRecord
    // then leaves that part out.
    engine::Transform& t = row.transform();
    return index < t.childCount() ? t.getChild(index)->gameObject().getComponent<T>() : nullptr;
}
void showRecord(engine::GameObject& row, const Stack& record, std::size_t index, float rowSpacing) {
    if (auto* label = onChild<engine::UIText>(row, 0))
        label->text = std::to_string(record.resourceCount()) + "/" +
                      std::to_string(record.resourceBuildRequiredCount());
    if (auto* icon = onChild<engine::SpriteRenderer>(row, 1))
        icon->sprite = record._resourceData ? record._resourceData->resourceIcon : nullptr;
    row.transform().setLocalPosition({0.f, rowSpacing * static_cast<float>(index), 0.f});
}
}  // namespace

void RequirementPanel::show(engine::GameObject& panel, engine::GameObject& rowContainer,
                            const engine::ObjectTemplate& rowTemplate,
                            const std::vector<Stack>& records, float rowSpacing) {
    panel.setActive(true);
    // The rows of the last showing are kept and rewritten: a station hands over items many times
    // a round, and rebuilding its rows each time made new objects on every hand-over.
    std::size_t reused = 0;
    engine::Transform& container = rowContainer.transform();
    for (int c = 0; c < container.childCount(); ++c) {
        engine::GameObject& row = container.getChild(c)->gameObject();
        // A row destroyed by an earlier showing can still be listed as a child; reusing it would
        // lose its record when the row goes.
        if (row.isDestroyPending()) continue;
        if (reused < records.size()) {
            showRecord(row, records[reused], reused, rowSpacing);
            ++reused;
        } else {
            row.scene().destroy(row);
        }
    }
    // reused carries on from the loop above. With one old row and three records, row 0 was
    // rewritten and this loop makes rows 1 and 2.
    for (; reused < records.size(); ++reused)
        showRecord(engine::instantiate(rowContainer.scene(), rowTemplate, &container),
                   records[reused], reused, rowSpacing);
}

}  // namespace game
