#pragma once
// The lights of one junction. Each approach has its own green, then amber, then a short all-red,
// one approach after another round the junction, so no two approaches are ever green (or amber)
// at once. The light switches each approach's red-light zone active exactly while that approach is
// red, and shows its lamps. The cycle runs on game time from when the light starts, moved on by
// `offsetSeconds` so neighbouring junctions do not switch together.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace oto {

class GameObject;

enum class SignalState { Green, Amber, Red };

struct TrafficLightApproach {
    int lane = -1;        // the network's lane that ends at this approach's stop line
    Ref<GameObject> red;  // the lit lenses of each colour (shown while that colour is on)
    Ref<GameObject> amber;
    Ref<GameObject> green;
    Ref<GameObject> zone;  // the red-light zone: active only while the approach is red
};

class TrafficLight : public Component {
  public:
    std::vector<TrafficLightApproach> approaches;
    float greenSeconds = 9;   // s, > 0
    float amberSeconds = 3;   // s, > 0
    float allRedSeconds = 2;  // s, >= 0: every approach red before the next one's green
    float offsetSeconds = 0;  // s, where in its cycle the light starts

    // Run-time state: seconds since the light started.
    float clock = 0;

    void Start() override;
    void FixedUpdate() override;

    // The state of approach `i` at `t` seconds into the light's run (pure: tests read whole cycles).
    SignalState stateAt(int i, float t) const;
    SignalState state(int i) const { return stateAt(i, clock); }
    float cycleSeconds() const;

    // Seconds of green left on approach i now (0 when it is not green).
    float greenLeft(int i) const;

  private:
    void show();
    // Seconds from `t` to the next moment any approach changes colour.
    float secondsToNextChange(float t) const;
    std::vector<int> m_shown;  // the state last shown per approach, -1 before the first
    // Nothing changes before m_nextChange (clock seconds) as long as the clock runs on from
    // m_shownAt with the timings of m_timings; the steps in between only count time.
    float m_shownAt = 0, m_nextChange = 0;
    float m_timings[4] = {0, 0, 0, 0};
};

}  // namespace oto
