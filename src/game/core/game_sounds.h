#pragma once

namespace engine {
class Audio;
}

namespace game {

// The game's sound effects, made in code the first time one is mixed (no sample files), and
// the calls that play them on the running world: "pickup", "delivery", "build", "shot", "hit",
// "piece", "collapse", "win", and the soft loop under a round. Sound starts on or off as the saved
// progress says.
class GameSounds {
  public:
    static void play(const char* name);
    static void startLoop();
    static void stopLoop();
    // The player's choice, kept in the progress file and heard at once.
    static void setSoundOn(bool on);
    static bool soundOn();

    // Adds every clip to `audio` (once) and mutes it as the progress says.
    static void install(engine::Audio& audio);
};

}  // namespace game
