/*
 * Blends the main camera's background from one list colour to the next, wrapping round at the end.
 * Each Update measures progress from startTime and either writes the mixed colour or, once the
 * blend is over, moves the pair on and restarts the clock.
 */
#include "game/garage/cam_backgraund.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace oto {

void CamBackgraund::Start() {
    if (!m_Colors.empty())
        nextIndex = (index + 1) % int(m_Colors.size());
}

void CamBackgraund::Update() {
    const int count = int(m_Colors.size());
    if (count == 0)
        return;
    const float now = Time::time();
    progress = (now - startTime) / speed;
    if (progress < 1.0f) {
        Camera* camera = Camera::main();
        if (!camera)
            return;
        const float t = std::clamp(progress, 0.0f, 1.0f);
        // The double modulo brings a negative or too large index into the list: with 5 colours, -1
        // gives (-1 + 5) % 5 = 4.
        const Color& a = m_Colors[size_t(((index % count) + count) % count)];
        const Color& b = m_Colors[size_t(((nextIndex % count) + count) % count)];
        camera->backgroundColor =
            Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
        return;
    }
    // The blend is over: step to the next pair; the colour is set again from the next frame.
    const int old = index;
    index = (old + 1) % count;
    nextIndex = (old + 2) % count;
    startTime = now;
}

}  // namespace oto
