#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/reflect/type_builder_fwd.h"

namespace game {

// The level's game camera: after everything has moved it glides after the player at a fixed
// offset, freely or with its sideways position held inside a band, and it can be sent to show a
// newly revealed station while the player waits.
class CameraMovement : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<CameraMovement>& t);

    bool tutorialMode = false;
    bool sabitTakip = false;
    float sabitTakipSinir = 0.f;
    float followSpeed = 0.f;
    glm::vec3 offset{0.f};
    engine::Ref<engine::Transform> target;
    float posX = 0.f;

    // Flies to `showObject`, holds `waitTime` seconds, flies back; the player is frozen meanwhile.
    void showTarget(engine::GameObject& showObject, float waitTime);
    // The same, for callers by name (input scripts), which name the object by its scene path.
    void showTargetAt(const std::string& showObjectPath, float waitTime);

    void start() override;
    void lateUpdate() override;

  private:
    void follow(const glm::vec3& goal);
    void playerReset();
    void showTargetGetBack();
    void playerGetBack();

    glm::vec3 refVelocity{0.f};
    glm::vec3 originalPosition{0.f};
    glm::vec3 originalOffset{0.f};
    float originalSpeed = 0.f;
};

}  // namespace game
