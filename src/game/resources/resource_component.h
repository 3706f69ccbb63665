#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder_fwd.h"

namespace game {

class ResourceData;
class StackController;

// One visible unit of a resource kind. Knows its kind and performs its flights between holders:
// every send reparents the item under the new holder and flies it there on a short curved arc.
// An item that reaches the player stays in the stack; any other holder destroys it on arrival.
class ResourceComponent : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<ResourceComponent>& t);

    bool isAnimationControl = true;

    // Runs the appearance animation on the visual model (child 0) when the settings ask for it.
    virtual void Initialization();

    // Flies the item onto the player's stack as item number `posIndex` (the stack's
    // stackCounter). The caller counts it with StackController::addResource right after.
    void sendToPlayer(int posIndex);

    // Sends to a resource centre under construction (lands on its `stackPoint`), a weapon
    // station or a tech building (both land on their `stackContainer`). The station has already
    // moved the item out of the player's records; the item is destroyed when it lands.
    template <class ResourceController>
    requires requires(ResourceController& c) { static_cast<engine::Transform&>(*c.stackPoint); }
    void sendToBuild(ResourceController& resourceBuild) {
        sendToStation(static_cast<engine::Transform&>(*resourceBuild.stackPoint));
    }
    template <class WeaponController>
    requires requires(WeaponController& c) { static_cast<engine::Transform&>(*c.stackContainer); }
    void sendToWeapon(WeaponController& weaponController) {
        sendToStation(static_cast<engine::Transform&>(*weaponController.stackContainer));
    }
    template <class TechBuildController>
    requires requires(TechBuildController& c) {
        static_cast<engine::Transform&>(*c.stackContainer);
    }
    void sendToTechBuild(TechBuildController& techBuildController) {
        sendToStation(static_cast<engine::Transform&>(*techBuildController.stackContainer));
    }
    // The shared shape of the three station sends: the holder's local origin is the landing point.
    void sendToStation(engine::Transform& holder);

    void resourseSet(std::shared_ptr<ResourceData> resourceData);
    std::shared_ptr<ResourceData> resourceGet() const;
    void stackControlSet(StackController& stackController);

    // Property `_thisResource`.
    const std::shared_ptr<ResourceData>& _thisResource() const { return thisResource; }
    void set_thisResource(std::shared_ptr<ResourceData> value) { thisResource = std::move(value); }

    StackController* playerStackController() const { return _playerStackController.get(); }

    void start() override;

    // Control points of the flight last started (holder-local), for inspection.
    struct Curve {
        glm::vec3 p0{0.f}, p1{0.f}, p2{0.f}, p3{0.f};
    };
    const Curve& lastCurve() const { return lastCurve_; }

    // Flight time and easing of every send.
    static constexpr float kMoveTime = 0.4f;

  private:
    void resizeResource();
    // Starts the curved flight, in the new holder's space, from where the item now is to
    // `landing`; `lift` raises the first control point above the start.
    void flyTo(float lift, const glm::vec3& landing, bool staysOnArrival);

    std::shared_ptr<ResourceData> thisResource;
    engine::Ref<StackController> _playerStackController;
    Curve lastCurve_;
};

}  // namespace game
