#pragma once

namespace engine {

// The clocks of one world. Game time is scaled by timeScale; real time is not. Game code reads the
// running world's clocks through the static accessors, so it needs no handle on the world.
struct Clock {
    float time = 0.f;       // game seconds since start-up (scaled)
    float deltaTime = 0.f;  // game seconds of this frame (fixed step inside fixedUpdate)
    float unscaledDeltaTime = 0.f;
    float realtimeSinceStartup = 0.f;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0.f;  // game time of the last fixed step
    float timeScale = 1.f;
    float maximumDeltaTime = 0.3333f;
    long frameCount = -1;  // index of the frame running (or last run); -1 before the first
    bool inFixedStep = false;
};

class Time {
  public:
    static float time() { return clock().time; }
    static float deltaTime() {
        return clock().inFixedStep ? clock().fixedDeltaTime : clock().deltaTime;
    }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
    static float realtimeSinceStartup() { return clock().realtimeSinceStartup; }
    static float fixedDeltaTime() { return clock().fixedDeltaTime; }
    static float fixedTime() { return clock().fixedTime; }
    static float timeScale() { return clock().timeScale; }
    static void setTimeScale(float scale) { clock().timeScale = scale < 0.f ? 0.f : scale; }
    static long frameCount() { return clock().frameCount; }

    // The running world's clock; a spare one when no world runs (tools, pure-maths tests).
    static Clock& clock();
};

}  // namespace engine
