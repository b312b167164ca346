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
    // No button made since the last look: nothing new to wire (walking every object to find that
    // out cost a twentieth of a level's frame).
    if (m_scanned && Button::madeCount() == m_madeSeen)
        return;
    m_scanned = true;
    m_madeSeen = Button::madeCount();
    std::vector<Button*> buttons = FindObjectsOfType<Button>(true);
    Ref<UiClicks> self(this);
    for (Button* b : buttons) {
        // By instance id: a new button can be made where a destroyed one lay in memory.
        if (!m_wired.insert(b->instanceId()).second)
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
