/*
 * Replaces its own object by a pickup when a countdown runs out. `update` lowers `waitTime` and
 * calls `convert` on the frame it reaches zero or less; the spent timer then keeps `update` idle
 * while the object shrinks and is destroyed.
 */
#include "game/resources/convert_collectable.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/io/instantiate.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/resources/collectable.h"
#include "game/resources/resource_data.h"

namespace game {

void ConvertCollectable::Initialize(std::shared_ptr<ResourceData> resource,
                                    engine::ObjectTemplate templ) {
    dropResource = std::move(resource);
    dropResourceObject = std::move(templ);
}

void ConvertCollectable::update() {
    // A timer that starts at zero never converts. From 0.01, a frame of 0.016 s gives -0.006:
    // `convert` runs once and later frames return here.
    if (!(waitTime > 0.f)) return;
    waitTime -= clock().deltaTime;
    if (waitTime <= 0.f) convert();
}

void ConvertCollectable::convert() {
    engine::GameObject& pickup =
        engine::instantiate(gameObject().scene(), dropResourceObject, transform().position(),
                            glm::quat(1.f, 0.f, 0.f, 0.f));
    // Set in the same frame, before the pickup's `start` builds its model from the kind.
    if (Collectable* c = pickup.getComponent<Collectable>()) c->collectResource = dropResource;

    // Resolved again at completion, so nothing happens if the object is already gone.
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Tween::scale(gameObject(), glm::vec3(0.01f), 0.5f).setOnComplete([self] {
        if (engine::GameObject* o = self.get()) o->scene().destroy(*o);
    });
}

namespace {
const engine::TypeRegistration<ConvertCollectable> reg(
    "ConvertCollectable", [](engine::TypeBuilder<ConvertCollectable>& t) {
        t.base<engine::Component>()
            .field<&ConvertCollectable::dropResource>("Resource kind of the pickup created")
            .field<&ConvertCollectable::dropResourceObject>(
                "Template of the pickup created (carries a Collectable)")
            .field<&ConvertCollectable::waitTime>("Seconds before the pickup is created")
            .atLeast(0);
    });
}  // namespace

}  // namespace game
