#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game::AISystem {

// A component of the owner's own object, found once and looked up again only when it is gone or
// going: a unit's tree asks for the same few every frame. The answer is getComponent's, since an
// object's components are only ever added after the ones it has.
template <class T>
class SiblingComponent {
  public:
    T* get(const engine::Component& owner) const {
        T* found = cached_.get();
        if (found && !found->life().destroyed) return found;
        found = owner.getComponent<T>();
        cached_.reset(found);
        return found;
    }

  private:
    mutable engine::Ref<T> cached_;
};

}  // namespace game::AISystem
