#pragma once
// Fades the level's background music in from silence, up to the music volume the player chose on
// the slider. The fade runs on game time (it holds while the game is paused) and only ever rises:
// once the music has reached the slider's level it keeps that volume, even if the slider is moved
// down later; moving the slider up lets the fade go on.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"

namespace oto {

class Manager_Audio : public Component {
  public:
    // Volume gained per second of game time while fading in, 0..1 per second: silence to full in 50 s.
    static constexpr float fadeRatePerSecond = 0.02f;

    Ref<GameObject> Audios;        // carries the music's AudioSource
    Ref<Slider> audioMusicSlider;  // the music volume the player chose, 0..1
    float vol = 0;                 // 0..1: the slider's value read this frame
    float BackGroundAudios = 0;    // 0..1 (may pass 1 by one step): where the fade-in has got to

    void Update() override;

  private:
    bool m_warned = false;  // a missing slider or music source is reported once
    // The music's source, looked up again only when Audios points somewhere else (or it went).
    Ref<AudioSource> m_music;
    const GameObject* m_musicOf = nullptr;
};

}  // namespace oto
