#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/reflect/type_registry.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::compareTag(const std::string& t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !life_.destroyed && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->scene().refreshEnabled(*this);
}

std::string Component::typeName() const {
    const TypeInfo* t = TypeRegistry::instance().findByType(typeid(*this));
    return t ? t->name : std::string(typeid(*this).name());
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!isActiveAndEnabled()) return {};  // an inactive component cannot run routines
    return World::current().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
    if (handle) World::current().routines().stop(handle);
    handle = {};
}

void Component::stopAllRoutines() {
    if (World::hasCurrent()) World::current().routines().stopOwner(this);
}

}  // namespace engine
