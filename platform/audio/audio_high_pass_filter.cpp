#include "platform/audio/audio_high_pass_filter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace oto {
namespace {
// Where in the shelf's band we match the second-order high-pass: the middle (in octaves) of what
// OpenAL Soft's shelf, cornered at 250 Hz, treats as "low".
constexpr float kMatchFrequency = 125.0f;
}  // namespace

float AudioHighPassFilter::shelfGain(float cutoffHz) {
    if (!std::isfinite(cutoffHz))
        return 1.0f;
    const float cutoff = std::clamp(cutoffHz, 10.0f, 22000.0f);
    const float ratio = kMatchFrequency / cutoff;
    return std::min(1.0f, ratio * ratio);
}

void AudioHighPassFilter::Awake() {
    // Sources look for their filter when they wake; a filter added later tells them itself.
    for (AudioSource* s : gameObject()->GetComponents<AudioSource>())
        s->m_filter = this;
}

}  // namespace oto
