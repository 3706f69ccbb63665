#pragma once

namespace engine {
class GameObject;
}

namespace bot {

// Plays a level like a player would, through the same controls: it taps the start button when
// the start panel shows and steers the on-screen stick towards the nearest thing to pick up.
class AutoplayBot {
  public:
    // Runs at the input stage of every frame.
    void step();

  private:
    bool pressButtonBoundTo(const char* operation);
    void steer();
    float nextTapAt_ = 0.f;
};

}  // namespace bot
