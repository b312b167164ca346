/*
 * Works out each approach's colour from the clock alone and switches lamps and red-light zones to
 * match. Each fixed step advances the clock, then returns early unless a change is due or the
 * settings were altered. Otherwise show() applies the new colours and works out when to look
 * again. Callers asking for a state get it from the clock, not from the lamp objects.
 */
#include "game/traffic/traffic_light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace oto {

namespace {
// An empty reference is skipped, so an approach may lack a lamp or a zone.
void showIf(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get())
        if (g->activeSelf() != on)
            g->SetActive(on);
}
}  // namespace

// Four approaches with the default timings give 4 * (9 + 3 + 2) = 56 s; no approaches give 0,
// which the callers treat as no cycle.
float TrafficLight::cycleSeconds() const {
    return float(approaches.size()) * (greenSeconds + amberSeconds + allRedSeconds);
}

SignalState TrafficLight::stateAt(int i, float t) const {
    const float slot = greenSeconds + amberSeconds + allRedSeconds;
    const float cycle = cycleSeconds();
    // Written as a negation so that NaN is caught too; it also keeps fmod from dividing by zero.
    // Red is the answer for an unknown approach.
    if (!(cycle > 0) || i < 0 || i >= int(approaches.size()))
        return SignalState::Red;
    // Approach i starts its green i slots into the cycle. With four default approaches, approach 1
    // at t = 5 gives 5 - 14 = -9, wrapped to 47: red until t = 14, when it reaches 0 and turns
    // green.
    float local = std::fmod(t + offsetSeconds - float(i) * slot, cycle);
    if (local < 0)
        local += cycle;
    if (local < greenSeconds)
        return SignalState::Green;
    if (local < greenSeconds + amberSeconds)
        return SignalState::Amber;
    return SignalState::Red;
}

float TrafficLight::secondsToNextChange(float t) const {
    const float slot = greenSeconds + amberSeconds + allRedSeconds;
    const float cycle = cycleSeconds();
    if (!(cycle > 0))
        return 0;
    float next = cycle;
    for (size_t i = 0; i < approaches.size(); ++i) {
        float local = std::fmod(t + offsetSeconds - float(i) * slot, cycle);
        if (local < 0)
            local += cycle;
        // The edges are in ascending order, so the first one beyond the local time is this
        // approach's next change. At t = 5 approach 0 has 9 - 5 = 4 s to go.
        for (float edge : {greenSeconds, greenSeconds + amberSeconds, cycle})
            if (edge > local) {
                next = std::min(next, edge - local);
                break;
            }
    }
    return next;
}

float TrafficLight::greenLeft(int i) const {
    // Also covers a bad index and an empty cycle, so the fmod below has a positive divisor.
    if (state(i) != SignalState::Green)
        return 0;
    const float slot = greenSeconds + amberSeconds + allRedSeconds;
    float local = std::fmod(clock + offsetSeconds - float(i) * slot, cycleSeconds());
    if (local < 0)
        local += cycleSeconds();
    return greenSeconds - local;
}

void TrafficLight::Start() {
    clock = 0;
    // -1 equals no state, so the first show() sets every lamp and zone.
    m_shown.assign(approaches.size(), -1);
    show();
}

void TrafficLight::FixedUpdate() {
    clock += Time::fixedDeltaTime();
    const float timings[4] = {greenSeconds, amberSeconds, allRedSeconds, offsetSeconds};
    // Skips the work only while all of this holds: the clock has not been set back, no change is
    // due, and neither the timings nor the number of approaches differ from those last shown.
    if (clock >= m_shownAt && clock < m_nextChange && std::equal(timings, timings + 4, m_timings) &&
        m_shown.size() == approaches.size())
        return;
    show();
}

void TrafficLight::show() {
    // A millisecond early, so rounding never lets a change slip a step: the step that finds nothing
    // changed yet looks again at the next.
    m_shownAt = clock;
    // A change 9 s away at clock 0 is looked for from 8.999 on.
    m_nextChange = clock + secondsToNextChange(clock) - 1e-3f;
    const float timings[4] = {greenSeconds, amberSeconds, allRedSeconds, offsetSeconds};
    std::copy(timings, timings + 4, m_timings);
    if (m_shown.size() != approaches.size())
        m_shown.assign(approaches.size(), -1);
    for (size_t i = 0; i < approaches.size(); ++i) {
        const SignalState st = state(int(i));
        if (m_shown[i] == int(st))
            continue;
        m_shown[i] = int(st);
        const TrafficLightApproach& a = approaches[i];
        showIf(a.red, st == SignalState::Red);
        showIf(a.amber, st == SignalState::Amber);
        showIf(a.green, st == SignalState::Green);
        showIf(a.zone, st == SignalState::Red);
    }
}

}  // namespace oto
