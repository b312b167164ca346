#include "game/level_flow/back_key.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace oto {

void BackKey::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape))
        return;
    Button* button = GetComponent<Button>();
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!button || !rt || !button->IsInteractable())
        return;
    // What a tap at the button's centre would reach: this button (or a picture on it), or else
    // whatever covers it. A button slid off the screen cannot be tapped at all.
    const Vector2 centre = rt->screenCenter();
    if (centre.x < 0 || centre.y < 0 || centre.x >= float(Screen::width()) ||
        centre.y >= float(Screen::height()))
        return;
    GameObject* hit = eventSystem().raycast(centre);
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t == transform()) {
            button->Press();
            return;
        }
    }
}

}  // namespace oto
