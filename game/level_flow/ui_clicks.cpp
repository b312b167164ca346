#include "game/level_flow/ui_clicks.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"

namespace oto {

namespace {
constexpr int kRescanFrames = 30;  // buttons made after the first frame are wired within half a second
}

void UiClicks::Update() {
    if (m_scanned && Time::frameCount() % kRescanFrames != 0)
        return;
    std::vector<Button*> buttons = FindObjectsOfType<Button>(true);
    if (m_scanned && buttons.size() == m_lastCount)
        return;
    m_scanned = true;
    m_lastCount = buttons.size();
    Ref<UiClicks> self(this);
    for (Button* b : buttons) {
        if (!m_wired.insert(b).second)
            continue;
        b->onClick.AddListener([self] {
            UiClicks* me = self.get();
            if (!me)
                return;
            ++me->clicks;
            if (AudioSource* s = me->source.get(); s && me->click)
                s->PlayOneShot(me->click, me->volume);
        });
    }
    wired = int(m_wired.size());
}

}  // namespace oto
