#pragma once

#include <iosfwd>
#include <string>
#include <utility>

namespace engine {
class World;
}

namespace app {

// Progress of a headless game, one line about every `every` seconds of game time: the level,
// the game state, what the player carries and the castles' hit points.
class PlayProgress {
  public:
    // The first line comes at game time `firstAt` (a level reloaded mid-run starts later).
    // Times are shown from `origin`, after `label` (a watched level's version counts from its
    // own start).
    explicit PlayProgress(std::ostream& out, float every = 10.f, float firstAt = 0.f,
                          float origin = 0.f, std::string label = "")
        : out_(out), every_(every), nextAt_(firstAt), origin_(origin), label_(std::move(label)) {}

    // Called after every frame; prints when game time has passed the next mark.
    void update(engine::World& world);
    // The line for the world as it is now.
    std::string describe(engine::World& world) const;

  private:
    std::ostream& out_;
    float every_;
    float nextAt_;
    float origin_;
    std::string label_;
};

}  // namespace app
