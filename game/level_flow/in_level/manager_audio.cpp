#include "game/level_flow/in_level/manager_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace oto {

void Manager_Audio::Update() {
    Slider* slider = audioMusicSlider.get();
    if (!slider) {
        if (!m_warned)
            Log::warning("Manager_Audio on \"" + name() +
                         "\": no music slider (audioMusicSlider); the music stays as it is");
        m_warned = true;
        return;
    }
    vol = slider->value();
    // Rises only while at or below the slider: it stops at the first step above it, and the volume
    // keeps the last value set, so moving the slider down later does not turn the music down.
    if (vol >= BackGroundAudios) {
        GameObject* audios = Audios.get();
        if (audios != m_musicOf || !m_music.get()) {
            m_music = audios ? audios->GetComponent<AudioSource>() : nullptr;
            m_musicOf = audios;
        }
        AudioSource* music = m_music.get();
        if (music)
            music->volume = BackGroundAudios;
        else if (!m_warned) {
            Log::warning("Manager_Audio on \"" + name() + "\": Audios has no AudioSource to fade in");
            m_warned = true;
        }
        BackGroundAudios += fadeRatePerSecond * Time::deltaTime();
    }
}

}  // namespace oto
