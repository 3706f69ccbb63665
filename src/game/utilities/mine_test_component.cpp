#include "game/utilities/mine_test_component.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"

namespace game {

void MineTest::onTriggerStay(engine::Collider& other) {
    // The angle between where the mine faces and what lies in its volume, measured at the point
    // of the other collider nearest to one unit ahead. Nothing uses it yet.
    const glm::vec3 origin = transform().position();
    const glm::vec3 forward = transform().forward();
    const glm::vec3 toOther = other.closestPoint(origin + forward) - origin;
    const float len = glm::length(toOther);
    if (len < 1e-6f) {
        lastAngle_ = 0.f;
        return;
    }
    const float c = glm::clamp(glm::dot(forward, toOther / len), -1.f, 1.f);
    lastAngle_ = glm::degrees(std::acos(c));
}

void MineTest::Explode() {}

void MineTest::describe(engine::TypeBuilder<MineTest>& t) {
    t.base<engine::Component>()
        .field<&MineTest::_angleRange>("Kept for old scenes; has no effect")
        .field<&MineTest::_damage>("Kept for old scenes; has no effect")
        .field<&MineTest::_range>("Kept for old scenes; has no effect")
        .field<&MineTest::_explosionEffect>("Kept for old scenes; has no effect");
}

namespace {
const engine::TypeRegistration<MineTest> reg("MineTest");
}  // namespace

}  // namespace game
