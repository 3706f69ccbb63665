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
    engine::Transform& t = row.transform();
    return index < t.childCount() ? t.getChild(index)->gameObject().getComponent<T>() : nullptr;
}
}  // namespace

void RequirementPanel::show(engine::GameObject& panel, engine::GameObject& rowContainer,
                            const engine::ObjectTemplate& rowTemplate,
                            const std::vector<Stack>& records, float rowSpacing) {
    panel.setActive(true);
    clearChilds(rowContainer);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Stack& record = records[i];
        engine::GameObject& row = engine::instantiate(rowTemplate, &rowContainer.transform());
        if (auto* label = onChild<engine::UIText>(row, 0))
            label->text = std::to_string(record.resourceCount()) + "/" +
                          std::to_string(record.resourceBuildRequiredCount());
        if (auto* icon = onChild<engine::SpriteRenderer>(row, 1))
            icon->sprite = record._resourceData ? record._resourceData->resourceIcon : nullptr;
        row.transform().setLocalPosition({0.f, rowSpacing * static_cast<float>(i), 0.f});
    }
}

void RequirementPanel::clearChilds(engine::GameObject& object) {
    // Destruction waits for the end of the frame, so the list holds still while it is walked.
    for (engine::Transform* child : object.transform().children())
        child->gameObject().scene().destroy(child->gameObject());
}

}  // namespace game
