#pragma once

#include "engine/core/component.h"
#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"

namespace game {

// An inert mine: it measures the angle to what lies in its volume and does nothing with it.
class MineTest : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<MineTest>& t);

    void onTriggerStay(engine::Collider& other) override;

    // The last angle measured (degrees), kept only so the computation can be inspected.
    float lastAngle() const { return lastAngle_; }

  protected:
    void Explode();

    int _damage = 100;
    float _range = 9.0f;
    engine::ObjectTemplate _explosionEffect;

  private:
    float _angleRange = 0.f;
    float lastAngle_ = 0.f;
};

}  // namespace game
