#pragma once
// An extra-reward button of a finish panel. Every mode's finish panel carries two:
// - "bonus": watch the rewarded video and get the level's reward once more;
// - "win": on every third finish, watch the video for a fixed 1,000.
// A tap shows the rewarded video. Money is paid only when the video reports that the player earned
// it (the ad's reward callback), at most once per finish; a video closed early pays nothing and
// the button stays for another try. Offline, the manager's NetConnetBonus / NetConnetWin make the
// buttons non-interactive when the panel opens.
//
// The panel's money label shows what this finish paid in all: the level's reward plus the extras.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace oto {

class ExtraRewardButton : public Component {
  public:
    // Finishes of any level since the game started (process-wide); the win button comes up on
    // every kWinEvery-th one.
    static inline int finishCount = 0;
    // Money shown on the finish panel for this finish: the level's reward plus the extras paid.
    static inline int paidThisFinish = 0;
    static constexpr int kWinEvery = 3;
    static constexpr int kWinAmount = 1000;

    // Money this button pays, >= 0; set by the manager when the panel opens.
    int amount = 0;
    // The finish panel's reward label, updated when an extra is paid; optional.
    Ref<Text> moneyLabel;
    // The button's "+amount" caption; optional.
    Ref<Text> caption;
    // The panel's other extra-reward button, optional: while it is hidden this one stands alone at
    // `aloneX` (the middle of the pair), otherwise at its own place beside it.
    Ref<GameObject> partner;
    float aloneX = 0;

    // --- run-time state
    bool paid = false;  // this finish's extra is paid: the button is spent

    // A new finish: the button offers `money` again (interactable, nothing paid yet).
    void Offer(int money);
    // The button's click: shows the rewarded video, if one is ready and nothing is paid yet.
    void Watch();
    // Moves the button to its own place or alone to the middle, by whether `partner` is showing.
    void Arrange();

  private:
    void earned();
    bool m_placeKnown = false;
    float m_ownX = 0;  // its own place's x, as the scene sets it
};

}  // namespace oto
