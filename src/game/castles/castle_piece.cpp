/*
 * Waits out the piece's lifetime in a routine and then strips its physics, leaving the object
 * itself in the scene.
 */
#include "game/castles/castle_piece.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routines.h"

namespace game {

void CastlePiece::start() {
    _rb.reset(getComponent<engine::Rigidbody>());
    _mesh.reset(getComponent<engine::MeshCollider>());
    // With autoDestroy off no routine starts, and the piece keeps its body and collider.
    if (autoDestroy) engine::Routines::start(*this, DestroySelfAfterSeconds(lifeTime));
}

engine::Routine CastlePiece::DestroySelfAfterSeconds(float destroyTime) {
    co_await engine::WaitSeconds{destroyTime};
    DisablePiece();
}

void CastlePiece::DisablePiece() {
    engine::Scene& scene = gameObject().scene();
    // Either reference may be empty, for instance on a piece without a mesh collider. This
    // component goes last, since its fields name what else has to be removed.
    if (_rb) scene.destroy(*_rb);
    if (_mesh) scene.destroy(*_mesh);
    scene.destroy(*this);
}

void CastlePiece::describe(engine::TypeBuilder<CastlePiece>& t) {
    t.base<engine::Component>()
        .field<&CastlePiece::_rb>("Set by the game: the piece's rigid body")
        .field<&CastlePiece::_mesh>("Set by the game: the piece's mesh collider")
        .field<&CastlePiece::autoDestroy>(
            "The piece freezes in place lifeTime seconds after it starts")
        .field<&CastlePiece::lifeTime>("Seconds before the piece freezes in place")
        .atLeast(0);
}

namespace {
const engine::TypeRegistration<CastlePiece> reg("CastlePiece");
}  // namespace

}  // namespace game
