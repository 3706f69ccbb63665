#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"

namespace game {

class CastleManager;
class Health;
class ResourceData;

// An enemy castle's reaction to its health: every hit throws out pickups, knocks off the next
// breakable piece and refreshes the castle bar; at 0 hit points the win check runs and the castle
// collapses.
class CastleController : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<CastleController>& t);

    std::shared_ptr<ResourceData> dropResource;
    engine::ObjectTemplate dropResourceObject;
    int dropResourceCount = 1;
    engine::ObjectTemplate pieceDestroyEffect;
    engine::Ref<engine::GameObject> castleDestroyedEffect;
    std::vector<engine::Ref<engine::GameObject>> pieces;
    std::vector<engine::Ref<engine::GameObject>> piecesDestroy;
    bool useAddForceToPieces = false;
    bool useAutoDestroyPiece = true;
    float _addedForce = 1.0f;
    float _addedForceRadius = 1.0f;
    engine::Ref<engine::Transform> _addedForcePosition;
    engine::Ref<engine::Transform> AIContainer;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::Transform> targetPoint;

    int piecesBrokenOff() const { return piecesCounter; }

    void start() override;

  private:
    void CastleHealth_OnDeath();
    void Health_OnTakeDamage();
    void CreateDropResource(int num, const glm::vec3& point);
    void PieceDestroy();
    void CastleDestroy();

    int piecesCounter = 0;
    engine::Ref<Health> castleHealth;
    engine::Ref<CastleManager> castleManager;
};

}  // namespace game
