#include "platform/sdk/ads_overlay.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace oto::ads {

namespace {

// The game's palette, so the test ads read as ours and not as a broken screen.
constexpr Color kNavy{0x14 / 255.0f, 0x21 / 255.0f, 0x3D / 255.0f, 1};
constexpr Color kOrange{0xFC / 255.0f, 0xA3 / 255.0f, 0x11 / 255.0f, 1};
constexpr Color kLightGrey{0xE5 / 255.0f, 0xE5 / 255.0f, 0xE5 / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};

struct Layout {
    Vector2 anchorMin, anchorMax, pivot, position, size;
};

GameObject* element(const std::string& name, GameObject* parent, const Layout& l) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent->transform(), false);
    rt->setAnchorMin(l.anchorMin);
    rt->setAnchorMax(l.anchorMax);
    rt->setPivot(l.pivot);
    rt->setSizeDelta(l.size);
    rt->setAnchoredPosition(l.position);
    return go;
}

const Layout kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// English words of the test ads, by the key the game's tables know them by.
constexpr const char* kInterstitialKey = "ads.interstitial";
constexpr const char* kInterstitial = "Test Ad\nInterstitial";
constexpr const char* kRewardedKey = "ads.rewarded";
constexpr const char* kRewarded = "Test Ad\nRewarded video";
constexpr const char* kCloseKey = "ads.close";
constexpr const char* kClose = "Close";

Text* findText(GameObject* parent, const std::string& path) {
    if (!parent)
        return nullptr;
    Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

Text* label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            const Layout& l = kStretch) {
    Text* t = element(name, parent, l)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;  // taps go to the ad (or its button), not to the words on it
    return t;
}

}  // namespace

float AdsOverlay::pixelsPerDp() {
    if (!Engine::exists())
        return 1;
    return float(std::min(Screen::width(), Screen::height())) / kShortSideDp;
}

GameObject* AdsOverlay::root() {
    if (!Engine::exists())
        return nullptr;
    if (!m_root || !m_banners || !m_interstitial || !m_rewarded)
        build();
    return m_root.get();
}

void AdsOverlay::build() {
    // Anything left of an overlay someone took apart goes; the views of the old one are gone with it.
    if (GameObject* old = m_root.get()) {
        old->name = "AdsOverlay (broken)";
        Destroy(old);
    }
    GameObject* go = GameObject::Create("AdsOverlay");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortOrder = kSortOrder;
    DontDestroyOnLoad(go);
    m_root = go;
    syncToScreen();

    // Banners first: the full-screen panels are later siblings and so draw over every banner.
    m_banners = element("Banners", go, kStretch);
    m_interstitial = buildFullScreen("Interstitial", false);
    m_rewarded = buildFullScreen("Rewarded", true);
}

std::string AdsOverlay::word(const std::string& key, const std::string& english,
                             const std::vector<std::string>& args) const {
    std::string pattern = m_texts ? m_texts(key, english) : std::string();
    if (pattern.empty())
        pattern = english;
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9' && size_t(pattern[i + 1] - '0') < args.size()) {
            out += args[size_t(pattern[i + 1] - '0')];
            i += 2;
        } else if (pattern[i] == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'n') {
            out.push_back('\n');  // the tables write a line break as backslash-n
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

void AdsOverlay::showWords(GameObject* panel, AdFormat format) {
    if (Text* t = findText(panel, "Title"))
        t->text = format == AdFormat::Rewarded ? word(kRewardedKey, kRewarded)
                                               : word(kInterstitialKey, kInterstitial);
    if (Text* t = findText(panel, "Close/Label"))
        t->text = word(kCloseKey, kClose);
}

void AdsOverlay::syncToScreen() {
    Canvas* canvas = m_root ? m_root->GetComponent<Canvas>() : nullptr;
    if (!canvas)
        return;
    // The canvas follows the short side only, 360 units across it: one unit is one dp on any size
    // of screen, also in the frame a window resizes in (before this runs again). Only turning the
    // screen between landscape and portrait needs this call.
    const bool landscape = Screen::width() >= Screen::height();
    const Vector2 reference = landscape ? Vector2(640, kShortSideDp) : Vector2(kShortSideDp, 640);
    const float match = landscape ? 1.0f : 0.0f;
    if (canvas->referenceResolution != reference || canvas->matchWidthOrHeight != match) {
        canvas->referenceResolution = reference;
        canvas->matchWidthOrHeight = match;
        if (auto* rt = dynamic_cast<RectTransform*>(canvas->transform()))
            rt->syncLayout();
    }
}

GameObject* AdsOverlay::buildFullScreen(const std::string& name, bool withCountdown) {
    GameObject* panel = element(name, m_root.get(), kStretch);
    // Opaque and a raycast target: the ad covers the whole game and takes every tap.
    panel->AddComponent<Image>()->color = kNavy;
    label(panel, "Title", "", 30, kWhite, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {0, 120}});
    if (withCountdown)
        m_countdown = label(panel, "Countdown", "", 20, kOrange,
                            {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -50}, {0, 40}});

    // 120 × 48 dp: well above the smallest comfortable touch target on any phone.
    GameObject* close = element("Close", panel, {{1, 1}, {1, 1}, {1, 1}, {-16, -16}, {120, 48}});
    close->AddComponent<Image>()->color = kOrange;
    Button* button = close->AddComponent<Button>();
    label(close, "Label", "", 20, kNavy);
    button->onClick.AddListener([this] {
        // A copy: closing clears the stored function while it runs.
        if (std::function<void()> fn = m_onClose)
            fn();
    });
    panel->SetActive(false);
    return panel;
}

GameObject* AdsOverlay::makeBanner(const AdSize& size, AdPosition position, const std::string& adUnitId) {
    if (!root())
        return nullptr;
    syncToScreen();
    Layout l;
    const Vector2 dp(float(size.width()), float(size.height()));
    switch (position) {
        case AdPosition::Top:
            l = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, dp};
            break;
        case AdPosition::BottomLeft:
            l = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, dp};
            break;
    }
    if (size.isFullWidth()) {
        l.anchorMin.x = 0;
        l.anchorMax.x = 1;
        l.size.x = 0;  // the anchors give the width: the whole screen
    }
    std::string name = size.isFullWidth() ? "SmartBanner"
                       : size == AdSize::MediumRectangle
                           ? "MediumRectangle"
                           : "Banner " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    GameObject* view = element(name, m_banners.get(), l);
    view->AddComponent<Image>()->color = kLightGrey;
    // The placement's id is on it too, for whoever looks at a screenshot of a run.
    if (size.height() < 100) {
        label(view, "Label", word("ads.banner", "Test Ad · banner · {0}", {adUnitId}),
              std::max(10, size.height() / 3), kNavy);
    } else {
        label(view, "Label",
              word("ads.banner_size", "Test Ad\n{0} × {1}",
                   {std::to_string(size.width()), std::to_string(size.height())}),
              24, kNavy);
        label(view, "Unit", adUnitId, 12, kNavy, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 20}});
    }
    view->SetActive(false);
    return view;
}

void AdsOverlay::showFullScreen(AdFormat format, std::function<void()> onClose) {
    if (!root())
        return;
    syncToScreen();
    m_onClose = std::move(onClose);
    showWords(format == AdFormat::Rewarded ? m_rewarded.get() : m_interstitial.get(), format);
    m_interstitial->SetActive(format == AdFormat::Interstitial);
    m_rewarded->SetActive(format == AdFormat::Rewarded);
}

void AdsOverlay::hideFullScreen() {
    m_onClose = nullptr;
    if (GameObject* p = m_interstitial.get())
        p->SetActive(false);
    if (GameObject* p = m_rewarded.get())
        p->SetActive(false);
}

void AdsOverlay::setCountdown(const std::string& text) {
    if (Text* t = m_countdown.get())
        t->text = text;
}

std::string AdsOverlay::countdown() const {
    Text* t = m_countdown.get();
    return t ? t->text : std::string();
}

}  // namespace oto::ads
