#pragma once

#include "engine/core/component.h"
#include "engine/io/prefab.h"
#include "engine/reflect/values.h"

namespace game {

// The start panel's level buttons: one for every level reached so far (from the saved progress),
// numbered from 1, the running level's in its own colour, laid out in rows under the top of this
// object's rect. Each is a copy of `buttonTemplate`, whose LevelButton it sets.
class LevelSelect : public engine::Component {
  public:
    engine::ObjectTemplate buttonTemplate;
    int perRow = 5;
    float spacing = 180.f;
    engine::Color color{0.3f, 0.6f, 0.95f, 1.f};
    engine::Color currentColor{0.98f, 0.62f, 0.12f, 1.f};

    void start() override;
    // Levels the buttons offer: every one up to the furthest reached that build.json still has.
    int levelsOffered() const;
};

}  // namespace game
