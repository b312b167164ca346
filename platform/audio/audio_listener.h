#pragma once
// The ears of the scene, usually on the camera. Where it stands and faces decides panning,
// distance falloff and Doppler shift of every 3D sound; its movement from frame to frame is its
// velocity. With several listeners the first enabled one hears (and a warning says so once); with
// none, sounds are heard from the world origin facing +Z.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class AudioSystem;

class AudioListener : public Component {
  public:
    // Master volume of everything heard, 0..1 (the player's sound setting). Process-wide.
    static inline float volume = 1;
    // Holds every source (except those with ignoreListenerPause) where it is; they go on when it is
    // cleared. Sounds started while it is set wait. Process-wide: survives scene loads.
    static inline bool pause = false;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    AudioSystem* m_system = nullptr;
    Vector3 m_lastPosition{0, 0, 0};
    bool m_hasLastPosition = false;
};

}  // namespace oto
