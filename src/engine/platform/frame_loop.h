#pragma once

#include <functional>

namespace engine {

// Drives the game one frame per display frame. `frame` gets the seconds since the previous frame
// and returns false to stop.
//
// On the desktop run() blocks until then. In the browser the page's animation frames call it and
// run() never returns: the caller's stack is given up, so `frame` must own (or share) everything
// it uses. A page has nothing to quit to, so there the loop runs until the tab closes; while the
// tab is hidden no frames come and the game stands still.
class FrameLoop {
  public:
    using Frame = std::function<bool(float dt)>;
    static void run(Frame frame);
};

}  // namespace engine
