#pragma once
// Game time. deltaTime is scaled by timeScale (0 while paused); unscaledDeltaTime is not. Physics and
// FixedUpdate run in fixed steps of fixedDeltaTime (0.02 s) of game time, caught up each frame.
#include <cstdint>

namespace oto {

struct TimeState {
    double time = 0;          // game time since start, seconds
    double unscaledTime = 0;  // real time since start as the frames report it
    double fixedTime = 0;     // game time at the current fixed step
    float deltaTime = 0;      // this frame, scaled
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // one long frame never asks for more physics than this
    int64_t frameCount = 0;                // frames begun; the first frame is 1
    double fixedAccumulator = 0;
    bool inFixedStep = false;
};

struct Time {
    static float time();       // fixed-step time while inside FixedUpdate, as game code expects
    static float deltaTime();  // fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);  // negative or non-finite scales are refused
    static float realtimeSinceStartup();
    static float unscaledTime();
    static int64_t frameCount();
};

}  // namespace oto
