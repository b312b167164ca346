#pragma once
// The menu's panel that advertises another game of the publisher. When the menu starts and the device
// is online, it fetches a small JSON description of the promoted game from the configured address,
// takes the promotion picture from its cache in the data folder (or downloads and caches it) and
// shows a panel with the picture and a button to the game's store page. The player's answer is kept
// under the promoted game's id: after the store was opened the panel never comes back; after it was
// closed it comes back about one menu visit in three.
//
// The first display attempt after the game starts never shows the panel, so it cannot sit over the
// Play button on the player's first tap; the picture is cached then and the next visit shows it.
//
// The list address is configuration, assets/config/cross_promotion.json:
//   {"jsonRawURL": "", "timeoutSeconds": 10}
// An empty address (the default) switches the panel off without a word in the log.
//
// Outside data is not trusted: the id must not be one of the game's own preference keys (nor start
// like one of its key families), and the picture's name must be a plain file name, or the picture is
// shown without touching the cache.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace oto {

class RawImage;
class Text;

// One promoted game as the remote list describes it (fields missing from the list keep these).
struct CrossPromotion_Game {
    bool showPromo = false;   // the panel may be shown at all
    std::string id;           // the promoted game, and the preference key of the player's answer
    std::string name;         // file name (no extension) of the cached picture
    std::string playStoreID;  // the store link the button opens
    std::string appStoreID;   // the other platform's store link (kept, not used here)
    std::string btnText;      // the button's caption
    bool isReward = false;    // a short wait after the store is opened (nothing is paid)
    int rewardAmount = 0;     // kept, not used
    std::string image;        // address of the promotion picture (JPEG or PNG)
};

struct CrossPromotionConfig {
    static constexpr const char* kFile = "config/cross_promotion.json";  // under assets/
    std::string jsonRawURL;                                              // empty: no promotion
    float timeoutSeconds = 10.0f;                                        // per download, 0.5..60
};

// Reads the configuration; a broken file gives the empty address and one content error naming the
// file and the field.
CrossPromotionConfig parseCrossPromotionConfig(const std::string& text, const std::string& file);
CrossPromotionConfig loadCrossPromotionConfig();

class CrossPromotion : public Component {
  public:
    // Answers kept under the promoted game's id.
    static constexpr int kStoreOpened = 1;
    static constexpr int kClosed = 2;
    // Bytes a download may bring: the list is a few hundred bytes, the picture a phone-sized JPEG.
    static constexpr size_t kMaxListBytes = 64u << 10;
    static constexpr size_t kMaxPictureBytes = 4u << 20;

    std::string jsonRawURL;  // set in the scene, or else from the configuration; empty: nothing happens
    float timeoutSeconds = 10.0f;

    Ref<GameObject> Panel_CrossPromotion;  // hidden until shown here
    Ref<RawImage> Image_Background;        // the promotion picture
    Ref<Text> buttonText;                  // the store button's caption

    std::string gameId;
    std::string global_playStoreID;
    std::string global_appStoreID;
    bool isReward = false;
    int rewardAmount = 0;
    std::string imagePath;       // the cache file of the current promotion (empty: not cached)
    std::string imageDirectory;  // the data folder's "TEP Games"

    // True at program start, false after the first display attempt.
    static inline bool isFirstOpen = true;

    void Start() override;

    void OpenPlatformStore();    // the panel's store button
    void CloseCrossPromotion();  // the panel's close button

    // Where the current menu visit stands: "idle", "loading list", "no promo", "not chosen",
    // "loading picture", "shown", "not shown" (the runner's dump shows it; tests wait on it).
    std::string stage = "idle";
    bool finished() const { return stage != "idle" && stage != "loading list" && stage != "loading picture"; }

    // The id may be the preference key of the player's answer: not empty, not one of the game's own
    // fixed keys, not starting with one of its key-family prefixes.
    static bool usableId(const std::string& id);
    // A plain file name: not empty, no path separator, not only dots, no control bytes, not too long.
    static bool plainFileName(const std::string& name);
    // False for JPEG data that stops before its end marker: the decoder would fill the rest with grey
    // and call it a picture. Other data passes (PNG carries its own checks).
    static bool wholeJpeg(const uint8_t* data, size_t size);

  private:
    Coroutine Load();
    Coroutine Display(CrossPromotion_Game g);
    Coroutine RewardWait();
};

}  // namespace oto
