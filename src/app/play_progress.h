#pragma once

#include <iosfwd>
#include <string>

namespace engine {
class World;
}

namespace app {

// Progress of a headless game, one line about every `every` seconds of game time: the level,
// the game state, what the player carries and the castles' hit points.
class PlayProgress {
  public:
    // The first line comes at game time `firstAt` (a level reloaded mid-run starts later).
    explicit PlayProgress(std::ostream& out, float every = 10.f, float firstAt = 0.f)
        : out_(out), every_(every), nextAt_(firstAt) {}

    // Called after every frame; prints when game time has passed the next mark.
    void update(engine::World& world);
    static std::string describe(engine::World& world);

  private:
    std::ostream& out_;
    float every_;
    float nextAt_;
};

}  // namespace app
