/*
 * Turns a castle's damage and death events into what the player sees. start() hooks two handlers
 * to the castle's Health. A damage event throws out pickups, breaks off one piece and has the
 * manager recount its total; a death event asks the manager for the win check and then brings the
 * castle down. The order matters: the win check reads the total stored by the latest recount, so
 * the damage event has to come before the death event. piecesCounter carries the progress through
 * the breakable pieces from one hit to the next.
 */
#include "game/castles/castle_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/io/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "game/castles/castle_manager.h"
#include "game/castles/castle_piece.h"
#include "game/core/game_sounds.h"
#include "game/player/health.h"
#include "game/resources/collectable.h"
#include "game/resources/resource_data.h"

namespace game {

namespace {
// The scalar part comes first in this constructor, so this is the identity rotation.
const glm::quat kNoRotation(1.f, 0.f, 0.f, 0.f);
// Pickups are blown out of the castle from just behind the spawn point, towards the player's
// side (-z), scattered sideways.
constexpr int kDropForceMin = 200;
constexpr int kDropForceEnd = 400;
constexpr float kDropForceRadius = 5.f;
constexpr float kDropForceBehind = 0.5f;
}  // namespace

// Needs a Health on this object and a CastleManager found through its parents: the handlers use
// both directly.
void CastleController::start() {
    castleHealth.reset(getComponent<Health>());
    castleManager.reset(getComponentInParent<CastleManager>());
    castleHealth->OnTakeDamage.subscribe<&CastleController::Health_OnTakeDamage>(this);
    castleHealth->OnDeath.subscribe<&CastleController::CastleHealth_OnDeath>(this);
}

// The fatal hit comes through here too, ahead of CastleHealth_OnDeath, so it still drops pickups
// and takes a piece before the collapse.
void CastleController::Health_OnTakeDamage() {
    GameSounds::play(world(), "hit");
    CreateDropResource(dropResourceCount, spawnPoint->position());
    PieceDestroy();
    castleManager->updateHPBar();
}

void CastleController::CastleHealth_OnDeath() {
    // The damage event already refreshed the total with this castle's 0, so the win check sees it.
    castleManager->checkCastleTotalHP();
    CastleDestroy();
}

// A count of 0 spawns nothing. Each pickup takes two draws from the world's random source, force
// first and sideways second, so adding, removing or swapping draws changes the numbers that later
// pickups get.
void CastleController::CreateDropResource(int num, const glm::vec3& point) {
    engine::Random& random = world().random();
    for (int i = 0; i < num; ++i) {
        engine::GameObject& pickup =
            engine::instantiate(gameObject().scene(), dropResourceObject, point, kNoRotation);
        auto* collectable = pickup.getComponent<Collectable>();
        collectable->collectResource = dropResource;
        collectable->modelSnapSurfece = false;
        const float force = static_cast<float>(random.rangeInt(kDropForceMin, kDropForceEnd));
        const float sideways = random.range(-1.f, 1.f);
        // The blast centre lies opposite to the wanted direction. A sideways of 0.5 puts it at x -
        // 0.5 and z + 0.5, about 0.71 m from the pickup and well inside the 5 m radius, so the
        // push goes toward +x and -z.
        pickup.getComponent<engine::Rigidbody>()->addExplosionForce(
            force, glm::vec3(point.x - sideways, point.y, point.z + kDropForceBehind),
            kDropForceRadius, 0.f, engine::ForceMode::Force);
    }
}

// piecesCounter is both the number of pieces gone and the index of the next one. With three
// pieces, hits one to three take indices 0 to 2 and a fourth returns here without sound or effect,
// as does any hit on an empty list.
void CastleController::PieceDestroy() {
    if (piecesCounter >= static_cast<int>(pieces.size())) return;
    GameSounds::play(world(), "piece");
    engine::GameObject& piece = *pieces[static_cast<std::size_t>(piecesCounter)];
    // The effect is optional. It is created before the piece is destroyed because its position is
    // read from the piece.
    if (pieceDestroyEffect)
        engine::instantiate(gameObject().scene(), pieceDestroyEffect, piece.transform().position(),
                            kNoRotation);
    gameObject().scene().destroy(piece);
    ++piecesCounter;
}

void CastleController::CastleDestroy() {
    GameSounds::play(world(), "collapse");
    // Fallen rubble must not hold the player or the pickups up on an invisible wall.
    getComponent<engine::BoxCollider>()->isTrigger = true;
    // Each object listed here has to carry a Rigidbody.
    for (const auto& entry : piecesDestroy) {
        engine::GameObject& piece = *entry;
        auto* body = piece.getComponent<engine::Rigidbody>();
        body->useGravity = true;
        // A kinematic body does not answer to forces, so it is released before the blast is
        // applied.
        body->isKinematic = false;
        if (useAddForceToPieces)
            body->addExplosionForce(_addedForce, _addedForcePosition->position(), _addedForceRadius,
                                    0.f, engine::ForceMode::Force);
        // Added with its default settings, so the piece loses its physics two seconds after the
        // new component starts. With the flag off, the rubble stays under physics.
        if (useAutoDestroyPiece) piece.addComponent<CastlePiece>();
    }
    gameObject().scene().destroy(AIContainer->gameObject());
    setEnabled(false);
    castleHealth->setEnabled(false);
    // Turrets search their targets among active objects, so they stop aiming at a fallen castle.
    targetPoint->gameObject().setActive(false);
    castleDestroyedEffect->setActive(true);
}

// Being a member lets this name private fields such as piecesCounter. The condition on
// _addedForcePosition makes it required just when useAddForceToPieces is on, the one case in which
// CastleDestroy reads it.
void CastleController::describe(engine::TypeBuilder<CastleController>& t) {
    t.base<engine::Component>()
        .field<&CastleController::dropResource>(
            "Resource kind of the pickups thrown out on every hit")
        .requiredField<&CastleController::dropResourceObject>(
            "Template of a thrown-out pickup (carries a Collectable and a rigid body)")
        .field<&CastleController::dropResourceCount>("Pickups thrown out on every hit")
        .atLeast(0)
        .field<&CastleController::pieceDestroyEffect>("Effect created where a piece breaks off")
        .requiredField<&CastleController::castleDestroyedEffect>(
            "Object shown when the castle collapses")
        .field<&CastleController::pieces>("Pieces that break off one per hit, in order")
        .field<&CastleController::piecesDestroy>("Pieces that fall apart when the castle collapses")
        .field<&CastleController::piecesCounter>("Set by the game: how many pieces have broken off")
        .field<&CastleController::useAddForceToPieces>("Collapsing pieces are blown apart")
        .field<&CastleController::useAutoDestroyPiece>(
            "Collapsing pieces freeze in place after a while")
        .field<&CastleController::_addedForce>("Strength of the blast that blows pieces apart")
        .field<&CastleController::_addedForceRadius>("Reach of the blast, metres")
        .requiredField<&CastleController::_addedForcePosition>(
            "Centre of the blast when the castle collapses",
            [](const CastleController& c) { return c.useAddForceToPieces; })
        .requiredField<&CastleController::AIContainer>(
            "The castle's guards, removed when it collapses")
        .requiredField<&CastleController::spawnPoint>("Where pickups are thrown out from")
        .requiredField<&CastleController::targetPoint>(
            "Aim point of the turrets, hidden when the castle collapses")
        .field<&CastleController::castleHealth>("Set by the game: the castle's Health")
        .field<&CastleController::castleManager>(
            "Set by the game: the castle manager this castle reports to");
}

namespace {
const engine::TypeRegistration<CastleController> reg("CastleController");
}  // namespace

}  // namespace game
