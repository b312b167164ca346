#pragma once
// How the ads stand-in draws: ordinary UI objects on a canvas of their own, so the renderer draws
// them, pointers hit them and runner scripts click them by path.
//
//   AdsOverlay                  Canvas (sortOrder 30000, above every game canvas), kept across scenes
//     Banners                   one placeholder per banner view: a labelled rectangle of its size
//     Interstitial              full-screen test ad (inactive unless shown)
//       Close                   Button: closes it
//     Rewarded                  full-screen test video with a countdown
//       Countdown               Text
//       Close                   Button: closes it (pays only once the countdown is over)
//
// The canvas is laid out in dp: one canvas unit is one dp, shortSide / 360 screen pixels (the screen
// is taken for a phone 360 dp across its short side), so banners keep a phone's proportions on any
// window size.
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {
class GameObject;
class Text;
}  // namespace oto

namespace oto::ads {

class AdSize;
enum class AdPosition;
enum class AdFormat;

class AdsOverlay {
  public:
    static constexpr int kSortOrder = 30000;
    static constexpr float kShortSideDp = 360;

    // Screen pixels per dp for the current screen.
    static float pixelsPerDp();

    // The overlay canvas, made (and kept across scene loads) when first needed. nullptr without an
    // engine.
    GameObject* root();
    // Keeps the canvas in dp when the screen turns between landscape and portrait (every frame).
    void syncToScreen();

    // An inactive labelled rectangle for a banner view, under Banners.
    GameObject* makeBanner(const AdSize& size, AdPosition position, const std::string& adUnitId);

    // Puts the full-screen panel of `format` up; the Close button then calls `onClose`.
    void showFullScreen(AdFormat format, std::function<void()> onClose);
    void hideFullScreen();
    void setCountdown(const std::string& text);
    std::string countdown() const;

  private:
    void build();
    GameObject* buildFullScreen(const std::string& name, const std::string& title, bool withCountdown);

    Ref<GameObject> m_root, m_banners, m_interstitial, m_rewarded;
    Ref<Text> m_countdown;
    std::function<void()> m_onClose;
};

}  // namespace oto::ads
