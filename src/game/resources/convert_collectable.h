#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/io/prefab.h"

namespace game {

class ResourceData;

// A timer that, after `waitTime` seconds of game time, replaces its own object by a pickup of
// `dropResource` and shrinks away.
class ConvertCollectable : public engine::Component {
  public:
    // Fields are described where they are registered, in convert_collectable.cpp.
    std::shared_ptr<ResourceData> dropResource;
    engine::ObjectTemplate dropResourceObject;
    float waitTime = 2.0f;

    // For code that adds the component to an object.
    void Initialize(std::shared_ptr<ResourceData> dropResource,
                    engine::ObjectTemplate dropResourceObject);

    void update() override;

  private:
    void convert();
};

}  // namespace game
