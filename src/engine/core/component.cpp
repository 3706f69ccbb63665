/*
 * Answers a component's questions about its identity and world through its owner, and reports
 * enabled changes to the scene.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_names.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::compareTag(const std::string& t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !life_.destroyed && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored first, so isActiveAndEnabled already gives the new answer when the scene
    // is told.
    owner_->scene().refreshEnabled(*this);
}

World& Component::world() const { return owner_->world(); }

const Clock& Component::clock() const { return world().clock(); }

std::string Component::typeName() const {
    // typeid(*this) names the concrete class; an unregistered one falls back to the
    // implementation's own type name.
    const std::string* name = TypeNames::find(typeid(*this));
    return name ? *name : std::string(typeid(*this).name());
}

}  // namespace engine
