#pragma once
// Cuts the low end of every sound played by the AudioSource(s) on the same object: the thin, raspy
// note of a sport exhaust. On when the component is enabled.
//
// The OpenAL back-end renders it with EFX's high-pass, which is a low shelf with a fixed corner
// (about 250 Hz), not a filter with a movable cutoff. We set the shelf's depth to what a
// second-order high-pass at `cutoffFrequency` takes from a 125 Hz tone, (125 / cutoff)². At the
// exhaust's 400 Hz that follows the real filter within a few dB from 200 Hz up (measured through
// the loopback device: 100 Hz -19 dB, 200 Hz -13, 400 Hz -4, 800 Hz -0.4, 2 kHz 0; a real
// second-order filter gives -24, -12, -3, -0.3, 0), and the cut levels off at -20 dB below 100 Hz.
// Limits: the cutoff moves the depth, not the corner, so cutoffs at or below 125 Hz change nothing
// and high cutoffs hollow out the bass but leave the middle alone; the resonance peak that
// `highpassResonanceQ` would add just above the cutoff is not heard. Without EFX the sound passes
// unfiltered (one warning).
#include "platform/core/component.h"

namespace oto {

class AudioHighPassFilter : public Component {
  public:
    float cutoffFrequency = 5000;  // Hz, 10..22000
    float highpassResonanceQ = 1;  // 1..10

    // Level (0..1, amplitude) the back-end gives the band below its shelf corner for a cutoff.
    static float shelfGain(float cutoffHz);

    void Awake() override;
};

}  // namespace oto
