// The headless back-end: no sound, but every start gets a handle, so the model above it behaves
// exactly as it does with OpenAL.
#include "platform/audio/audio_backend.h"

namespace oto {
namespace {

class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
    bool hearsNothing() const override { return true; }
    void setListenerGain(float) override {}
    VoiceHandle startVoice(const std::shared_ptr<const AudioClip>&, double, const VoiceParams&,
                           bool) override {
        if (++m_next == 0)
            m_next = 1;  // 0 means "no voice"
        return m_next;
    }
    void updateVoice(VoiceHandle, const VoiceParams&, uint32_t) override {}
    void setVoicePaused(VoiceHandle, bool) override {}
    void seekVoice(VoiceHandle, double) override {}
    void stopVoice(VoiceHandle) override {}

  private:
    VoiceHandle m_next = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace oto
