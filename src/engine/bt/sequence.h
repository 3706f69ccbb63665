#pragma once

#include "engine/bt/composite.h"

namespace engine::bt {

// Runs its children in order while they succeed: Success when all did, otherwise the first
// Failure or Continue.
class Sequence : public Composite {
  public:
    using Composite::Composite;

  protected:
    TaskStatus onUpdate() override;
};

}  // namespace engine::bt
