/*
 * Reads the clock values held in the engine's TimeState; inside a fixed step, time and delta time
 * switch to their fixed values, so the same game code serves both kinds of update.
 */
#include "platform/core/time.h"

#include <cmath>

#include "platform/core/engine.h"

namespace oto {
namespace {
TimeState& ts() {
    return Engine::get().timeState();
}
}  // namespace

float Time::time() {
    return float(ts().inFixedStep ? ts().fixedTime : ts().time);
}
float Time::deltaTime() {
    return ts().inFixedStep ? ts().fixedDeltaTime : ts().deltaTime;
}
float Time::unscaledDeltaTime() {
    return ts().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return ts().fixedDeltaTime;
}
float Time::timeScale() {
    return ts().timeScale;
}
float Time::realtimeSinceStartup() {
    return float(ts().unscaledTime);
}
float Time::unscaledTime() {
    return float(ts().unscaledTime);
}
int64_t Time::frameCount() {
    return ts().frameCount;
}

void Time::setTimeScale(float scale) {
    // NaN fails every comparison, so scale < 0 alone would let it through; a refused call keeps
    // the previous scale.
    if (!std::isfinite(scale) || scale < 0) {
        Log::error("time scale must be a number of 0 or more");
        return;
    }
    ts().timeScale = scale;
}

}  // namespace oto
