#pragma once

namespace game {

// The stack on the player's back as the player sees it: something to put out of sight for the
// win pose.
class ICarriedStack {
  public:
    virtual ~ICarriedStack() = default;
    virtual void hideCarried() = 0;
};

}  // namespace game
