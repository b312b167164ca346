#pragma once
// The UI click: every button of the scene plays `click` when it is clicked. Put once on a scene's
// canvas; it wires the buttons present after the scene's first frame (panels that start hidden
// included) and any button added later, at most once each.
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace oto {

class Button;

class UiClicks : public Component {
  public:
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> click;
    float volume = 0.8f;

    // Run-time state: buttons wired so far.
    int wired = 0;
    int clicks = 0;

    void Update() override;

  private:
    std::unordered_set<uint64_t> m_wired;  // instance ids
    uint64_t m_madeSeen = 0;               // Button::madeCount() at the last look
    bool m_scanned = false;
};

}  // namespace oto
