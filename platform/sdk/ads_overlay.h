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
#include <array>
#include <functional>
#include <string>
#include <vector>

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

// The words on the test ads, by key, given the English the stand-in shows when nobody hands in
// others. The game passes its own texts in, so the test ads speak the player's language; an empty
// source (or an empty answer) keeps the English. Patterns number their blanks: "Reward in {0} s".
using AdsTextSource = std::function<std::string(const std::string& key, const std::string& english)>;

class AdsOverlay {
  public:
    static constexpr int kSortOrder = 30000;
    // Every key the test ads ask the text source for.
    static constexpr std::array<const char*, 7> kTextKeys{
        "ads.interstitial",  "ads.rewarded", "ads.close",      "ads.reward_in",
        "ads.reward_earned", "ads.banner",   "ads.banner_size"};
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

    void setTextSource(AdsTextSource source) { m_texts = std::move(source); }
    // The text of `key` (English when the source has none) with {0}, {1}, ... filled from `args`.
    std::string word(const std::string& key, const std::string& english,
                     const std::vector<std::string>& args = {}) const;

  private:
    void build();
    GameObject* buildFullScreen(const std::string& name, bool withCountdown);
    // The full-screen panels' words, again at every show: the language may have changed since.
    void showWords(GameObject* panel, AdFormat format);

    Ref<GameObject> m_root, m_banners, m_interstitial, m_rewarded;
    Ref<Text> m_countdown;
    std::function<void()> m_onClose;
    AdsTextSource m_texts;
};

}  // namespace oto::ads
