/*
 * Carries one extra reward from offer to payment: Offer arms the button with a sum, Watch requests
 * a video, and the ad's callback reaches earned, which pays and locks the button. The paid flag
 * links the three, so a repeated callback pays nothing until the next Offer clears it.
 */
#include "game/modes/extra_reward_button.h"

#include "game/player_data/utilities.h"
#include "game/services/admanager.h"
#include "platform/ui/rect_transform.h"

namespace oto {

void ExtraRewardButton::Offer(int money) {
    amount = money;
    paid = false;
    if (Button* b = GetComponent<Button>())
        b->interactable = true;
    if (Text* t = caption.get())
        t->text = "+" + std::to_string(money);
}

void ExtraRewardButton::Watch() {
    if (paid)
        return;
    Admanager* ads = Admanager::instance.get();
    if (!ads)
        return;
    // The video answers later, possibly after this panel is gone: the callback holds a weak handle.
    ads->ShowRewardedAdFor([self = Ref<ExtraRewardButton>(this)] {
        if (ExtraRewardButton* b = self.get())
            b->earned();
    });
}

void ExtraRewardButton::Arrange() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt)
        return;
    // The scene's x must be captured before the first move; read after one, it could be aloneX
    // instead of the button's own place.
    if (!m_placeKnown) {
        m_ownX = rt->anchoredPosition().x;
        m_placeKnown = true;
    }
    const GameObject* other = partner.get();
    const bool alone = other && !other->activeSelf();
    Vector2 at = rt->anchoredPosition();
    at.x = alone ? aloneX : m_ownX;
    if (!(at == rt->anchoredPosition()))
        rt->setAnchoredPosition(at);
}

void ExtraRewardButton::earned() {
    if (paid)
        return;
    paid = true;
    Utilities::AddMoney(amount);
    // The total is static and shared by both buttons: standing at 200, an extra of 1000 makes the
    // label read 1200.
    paidThisFinish += amount;
    if (Text* label = moneyLabel.get())
        label->text = std::to_string(paidThisFinish);
    if (Button* b = GetComponent<Button>())
        b->interactable = false;
}

}  // namespace oto
