// Validation's look at where a level places its weapons: a turret none of whose targets lies
// within reach of its launch speed plays on for ever without a shot.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/io/field_checks.h"
#include "game/weapons/ballistic_weapon.h"
#include "game/weapons/target.h"

namespace game {

namespace {

void checkReach(const engine::Scene& scene, std::vector<std::string>& warnings) {
    for (const auto& object : scene.objects())
        for (const BallisticWeapon* weapon : object->getComponents<BallisticWeapon>()) {
            if (!weapon->muzzle || weapon->targetTag.empty()) continue;
            const glm::vec3 from = weapon->muzzle->position();
            std::string nearest;
            for (const auto& candidate : scene.objects()) {
                if (candidate->tag != weapon->targetTag) continue;
                const Target* target = candidate->getComponent<Target>();
                if (!target) continue;
                const std::string why = weapon->outOfReach(from, candidate->transform().position());
                if (why.empty()) {
                    nearest.clear();
                    break;
                }
                if (nearest.empty())
                    nearest = candidate->indexedPath() + " is out of reach: " + why;
            }
            if (!nearest.empty())
                warnings.push_back(object->indexedPath() + " cannot reach any object tagged \"" +
                                   weapon->targetTag + "\": " + nearest);
        }
}

const engine::SceneCheckRegistration reach(checkReach);

}  // namespace

}  // namespace game
