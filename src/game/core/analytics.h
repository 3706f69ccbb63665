#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Forwards the level's start, failure and success to the publisher's analytics SDK.
class Analytics : public engine::Component {
  public:
    void levelStart(const std::string& levelname, int levelindex);
    void levelFail(const std::string& levelname, int value);
    void levelSuccess(const std::string& levelname, int value);
};

}  // namespace game
