#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/routine/routine.h"

namespace engine {
class Rigidbody;
class MeshCollider;
}  // namespace engine

namespace game {

// A collapse piece of a fallen castle: it tumbles under physics for `lifeTime` seconds, then
// loses its body and collider and stays where it came to rest as plain scenery, so a level full
// of rubble costs the physics step nothing.
class CastlePiece : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<CastlePiece>& t);

    bool autoDestroy = true;
    float lifeTime = 2.0f;

    void start() override;

  private:
    engine::Routine DestroySelfAfterSeconds(float destroyTime);
    void DisablePiece();

    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::MeshCollider> _mesh;
};

}  // namespace game
