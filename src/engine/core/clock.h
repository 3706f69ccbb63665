#pragma once

namespace engine {

// The clocks of one world, written by the world as it steps and read by what runs in it (a
// component through its clock(), a module through its world). Game time is scaled by timeScale;
// real time is not.
struct Clock {
    float time = 0.f;  // game seconds since start-up (scaled)
    // Game seconds of the pass running: the frame's, or the fixed step inside the fixed steps.
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float realtimeSinceStartup = 0.f;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0.f;  // game time of the last fixed step
    float timeScale = 1.f;
    float maximumDeltaTime = 0.3333f;
    long frameCount = -1;  // index of the frame running (or last run); -1 before the first

    // A negative scale stops the game clock rather than running it backwards.
    void setTimeScale(float scale) { timeScale = scale < 0.f ? 0.f : scale; }
};

}  // namespace engine
