#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Plays one of the game's sounds when its object appears (an effect's burst, a build's flourish).
class SoundCue : public engine::Component {
  public:
    std::string sound;
    void awake() override;
};

}  // namespace game
