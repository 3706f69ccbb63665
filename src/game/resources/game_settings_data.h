#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/reflect/asset.h"
#include "engine/tween/ease_type.h"

namespace game {

class ResourceData;

// The one settings asset: resource visuals, appearance animation and tutorial camera settings.
class GameSettingsData : public engine::Asset {
  public:
    // Fields are described where they are registered, in game_settings_data.cpp.
    std::vector<std::shared_ptr<ResourceData>> gameResources;
    // Resource Visual Settings
    glm::vec3 resourceStackedScale{1.f, 1.f, 1.f};
    float resourceHeightOffset = 0.f;
    // Resource Create Animation
    bool useAnimation = false;
    // Show Anim
    bool scaleAnim = false;
    bool moveAnim = false;
    bool rotateAnim = false;
    engine::EaseType showAnimTween = engine::EaseType::linear;
    float showAnimSpeed = 1.f;
    // Hide Anim
    engine::EaseType hideAnimTween = engine::EaseType::linear;
    float hideAnimSpeed = 1.f;
    // Tutorial Cam Zoom Offset
    float tutorialCamYOffset = 0.f;
    float tutorialCamZOffset = 0.f;
    float tutorialCamFocusSpeed = 1.f;
};

}  // namespace game
