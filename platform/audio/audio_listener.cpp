#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace oto {

void AudioListener::OnEnable() {
    m_system = &audioSystem();
    m_hasLastPosition = false;  // a listener that pops up somewhere has not moved there
    m_system->addListener(*this);
}

void AudioListener::OnDisable() {
    if (m_system)
        m_system->removeListener(*this);
    m_system = nullptr;
}

}  // namespace oto
