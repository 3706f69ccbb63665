#pragma once

namespace engine {
class Audio;
class World;
}  // namespace engine

namespace game {

// The game's sound effects, made in code the first time one is mixed (no sample files), and
// the calls that play them in a world: "pickup", "delivery", "build", "shot", "hit",
// "piece", "collapse", "win", and the soft loop under a round. Sound starts on or off as the saved
// progress says.
class GameSounds {
  public:
    static void play(engine::World& world, const char* name);
    static void startLoop(engine::World& world);
    static void stopLoop(engine::World& world);
    // The player's choice, kept in the progress file and heard at once.
    static void setSoundOn(engine::World& world, bool on);
    static bool soundOn(engine::World& world);

    // Adds every clip to `audio` (once) and mutes it as the progress says.
    static void install(engine::Audio& audio);
};

}  // namespace game
