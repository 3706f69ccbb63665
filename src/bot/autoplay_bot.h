#pragma once

namespace bot {

// Plays a level like a player would, through the same controls: it taps the start button when
// the start panel shows and steers the on-screen stick.
class AutoplayBot {
public:
    // Runs at the input stage of every frame.
    void step();

private:
    bool pressButtonBoundTo(const char* operation);
    float nextTapAt_ = 0.f;
};

}  // namespace bot
