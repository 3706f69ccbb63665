/*
 * Builds one row per entry of the carried stack at the start, then compares the stack's counts
 * with the shown ones each frame. A change rewrites the number and starts a pop or a squash. Rows
 * and entries are paired by index, so the stack's order has to stay as start() found it, and
 * entries added later get no row.
 */
#include "game/core/carried_counter.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/instantiate.h"
#include "engine/io/start_spawns.h"
#include "engine/reflect/type_builder.h"
#include "game/core/managers.h"
#include "game/resources/resource_data.h"
#include "game/resources/stack_controller.h"

namespace game {

namespace {

// Gives null when the row has too few children, so a template may leave parts out.
template <class T>
T* onChild(engine::GameObject& row, int index) {
    engine::Transform& t = row.transform();
    return index < t.childCount() ? t.getChild(index)->gameObject().getComponent<T>() : nullptr;
}

}  // namespace

void CarriedCounter::start() {
    StackController* stack = Managers::CarriedStack(world());
    if (!stack || !rowTemplate) return;
    for (std::size_t i = 0; i < stack->_stack.size(); ++i) {
        engine::GameObject& row =
            engine::instantiate(gameObject().scene(), rowTemplate, &transform());
        // Named after its kind, so a row is found by the kind it counts.
        if (const auto& kind = stack->_stack[i]._resourceData) row.name = kind->resourceName;
        if (auto* rect = row.getComponent<engine::UIRect>()) {
            // Anchor and pivot share the top left corner and y points up, so rows run downwards:
            // with a spacing of 40, the row at index 2 sits at -80.
            rect->anchorMin = rect->anchorMax = {0.f, 1.f};
            rect->pivot = {0.f, 1.f};
            rect->position = {0.f, -rowSpacing * static_cast<float>(i)};
        }
        Row r;
        r.icon.reset(onChild<engine::UIRect>(row, 0));
        r.count.reset(onChild<engine::UIText>(row, 1));
        if (auto* image = onChild<engine::UIImage>(row, 0); image && stack->_stack[i]._resourceData)
            image->sprite = stack->_stack[i]._resourceData->resourceIcon;
        // The template's sizes are kept because scaling last frame's result would compound.
        if (r.icon) r.iconSize = r.icon->size;
        if (r.count) {
            r.fontSize = r.count->fontSize;
            r.count->text = "0";
        }
        rows_.push_back(r);
    }
}

void CarriedCounter::lateUpdate() {
    StackController* stack = Managers::CarriedStack(world());
    if (!stack) return;
    const float dt = clock().deltaTime;
    for (std::size_t i = 0; i < rows_.size() && i < stack->_stack.size(); ++i) {
        Row& r = rows_[i];
        const int now = stack->_stack[i].resourceCount();
        if (now != r.shown) {
            // The sign tells a gain from a loss and the magnitude is the seconds left. A new
            // change restarts it at full length. A popSeconds of 0 gives 0 here, which skips both
            // branches below and their division.
            r.pop = now > r.shown ? popSeconds : -popSeconds;
            r.shown = now;
            if (r.count) r.count->text = std::to_string(now);
        }
        // Up to 35 % bigger for a pop, 25 % flatter for a squash, easing back.
        float scale = 1.f;
        if (r.pop > 0.f) {
            r.pop = std::max(r.pop - dt, 0.f);
            // Half a sine wave: the scale is 1 at both ends and peaks with half the time left,
            // where sin(pi / 2) = 1 gives 1.35.
            scale = 1.f + 0.35f * std::sin(3.14159265f * r.pop / popSeconds);
        } else if (r.pop < 0.f) {
            r.pop = std::min(r.pop + dt, 0.f);
            scale = 1.f - 0.25f * std::sin(3.14159265f * -r.pop / popSeconds);
        }
        // Written each frame, so a finished pop leaves exactly the template's size.
        if (r.icon) r.icon->size = r.iconSize * scale;
        if (r.count) r.count->fontSize = r.fontSize * scale;
    }
}

namespace {
const engine::TypeRegistration<CarriedCounter> reg(
    "CarriedCounter", [](engine::TypeBuilder<CarriedCounter>& t) {
        t.base<engine::Component>()
            .field<&CarriedCounter::rowTemplate>(
                "Copied for each kind: icon on its first child, count on its second")
            .field<&CarriedCounter::rowSpacing>("Distance between rows, in canvas units")
            .field<&CarriedCounter::popSeconds>("How long a pop or a squash lasts");
    });
// A row per kind the player carries, as it starts.
const engine::StartSpawnDeclaration<CarriedCounter> rows(
    [](const CarriedCounter& c, std::vector<const engine::ObjectTemplate*>& out) {
        // Has to name the same template that start() copies.
        out.push_back(&c.rowTemplate);
    });
}  // namespace

}  // namespace game
