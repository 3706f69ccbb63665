#pragma once

#include "engine/bt/composite.h"

namespace engine::bt {

// Runs its children in order while they fail: Failure when all did, otherwise the first Success
// or Continue.
class Selector : public Composite {
  public:
    using Composite::Composite;

  protected:
    TaskStatus onUpdate() override;
};

}  // namespace engine::bt
