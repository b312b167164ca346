/*
 * Offers one promoted game on a panel, with a picture fetched over the network. Start() finds the
 * list's address, Load() fetches and checks the list and looks up the player's stored answer, and
 * Display() gets the picture from disk or the network and brings the panel up. OpenPlatformStore()
 * and CloseCrossPromotion() hide the panel and store an answer under the game's id, which the next
 * Load() reads. `stage` names the point an attempt has reached.
 */
#include "game/services/cross_promotion.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/localization/ui_localization.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/device/device.h"
#include "platform/device/files.h"
#include "platform/device/http.h"
#include "platform/device/json_utility.h"
#include "platform/device/links.h"
#include "platform/device/picture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"

namespace oto {

namespace {

constexpr size_t kMaxIdBytes = 128;
constexpr size_t kMaxNameBytes = 128;  // well inside a file name's 255 bytes, ".jpg" included

void contentError(const std::string& file, const std::string& what) {
    Log::error("content error in " + file + ": " + what + "; no cross promotion");
}

// `prefix` must be lower case, since only `s` is lowered. A string shorter than the prefix fails
// at its end, before the index runs past it.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// Only https, or plain http to this machine (the tests' own server): a list or a picture from a
// network in between could otherwise be swapped on the way.
std::string addressRefusal(const std::string& url) {
    std::string why = Http::refusal(url);
    if (!why.empty())
        return why;
    if (startsWithNoCase(url, "https://"))
        return {};
    // Each entry ends in ':' or '/', so the host must end there: a longer host name that merely
    // begins with localhost does not match.
    for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/",
                              "http://localhost:", "http://localhost/", "http://[::1]:", "http://[::1]/"})
        if (startsWithNoCase(url, local))
            return {};
    return "only https:// addresses are fetched (plain http only from this machine)";
}

std::shared_ptr<Texture> textureOf(const Picture& picture) {
    return Texture::Create(picture.width, picture.height, picture.rgba);
}

}  // namespace

// All or nothing: `c` keeps its defaults until every check has passed, so a bad timeout also drops
// a good address. Both fields must be present, and any other key refuses the whole text.
CrossPromotionConfig parseCrossPromotionConfig(const std::string& text, const std::string& file) {
    using Json = nlohmann::json;
    CrossPromotionConfig c;
    // With exceptions off, broken JSON comes back as a discarded value, which the next check turns
    // into a content error.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        contentError(file, "expected {\"jsonRawURL\": \"https://…\" or \"\", \"timeoutSeconds\": 10}");
        return c;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "jsonRawURL" && it.key() != "timeoutSeconds") {
            contentError(file, "\"" + it.key() + "\" is not a field of the cross-promotion configuration");
            return c;
        }
    auto timeout = j.find("timeoutSeconds");
    // The type is tested first because get<double>() throws on a string, for one; 0.5 and 60
    // themselves pass.
    if (timeout == j.end() || !timeout->is_number() || !std::isfinite(timeout->get<double>()) ||
        timeout->get<double>() < 0.5 || timeout->get<double>() > 60) {
        contentError(file, "\"timeoutSeconds\" must be a number of seconds from 0.5 to 60");
        return c;
    }
    auto url = j.find("jsonRawURL");
    if (url == j.end() || !url->is_string()) {
        contentError(file, "\"jsonRawURL\" must be the list's address, or \"\" for no promotion");
        return c;
    }
    const std::string address = url->get<std::string>();
    if (!address.empty()) {
        std::string why = addressRefusal(address);
        if (!why.empty()) {
            contentError(file, "\"jsonRawURL\" (\"" + printableLink(address) + "\"): " + why);
            return c;
        }
    }
    c.jsonRawURL = address;
    c.timeoutSeconds = float(timeout->get<double>());
    return c;
}

CrossPromotionConfig loadCrossPromotionConfig() {
    std::optional<std::string> text = Resources::ReadFile(CrossPromotionConfig::kFile);
    if (!text) {
        contentError(CrossPromotionConfig::kFile, "the file is missing under assets/");
        return {};
    }
    return parseCrossPromotionConfig(*text, CrossPromotionConfig::kFile);
}

// The id becomes a key in the player's prefs, so it must be 1 to 128 bytes without control
// characters and not clash with the game's own keys. The methods that store an answer check
// `gameId` with it again.
bool CrossPromotion::usableId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdBytes)
        return false;
    // Unsigned, or the bytes of non-ASCII UTF-8 text could compare below ' ' and be refused.
    for (unsigned char ch : id)
        if (ch < ' ' || ch == 0x7F)
            return false;
    return !PrefKeys::collidesWithGameKeys(id);
}

// The name is joined to the cache directory, so a path separator in it could lead elsewhere. The
// dots test refuses "." and "..", while "a.b" passes. A refused name only means that the picture
// is not cached.
bool CrossPromotion::plainFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes)
        return false;
    bool onlyDots = true;
    for (unsigned char ch : name) {
        if (ch == '/' || ch == '\\' || ch < ' ' || ch == 0x7F)
            return false;
        onlyDots = onlyDots && ch == '.';
    }
    return !onlyDots;
}

// Looks for a JPEG that was cut short. True means only that no cut was found: data that is not
// JPEG passes and is left to the decoder.
bool CrossPromotion::wholeJpeg(const uint8_t* data, size_t size) {
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return true;  // not JPEG
    // The end-of-image marker, allowing for a little padding after it.
    const size_t from = size > 64 ? size - 64 : 2;
    // Tries pairs backwards from the end: 1000 bytes give `from` 936, so the last pair tried is
    // bytes 936 and 937. For short data `from` is 2, past the opening marker.
    for (size_t i = size - 1; i > from; --i)
        if (data[i - 1] == 0xFF && data[i] == 0xD9)
            return true;
    return false;
}

void CrossPromotion::Start() {
    // An address set in the scene also keeps the component's own timeout; the configuration file
    // is then not read at all.
    if (jsonRawURL.empty()) {
        // Not set on the component in the scene: the game's configuration says.
        CrossPromotionConfig c = loadCrossPromotionConfig();
        jsonRawURL = c.jsonRawURL;
        timeoutSeconds = c.timeoutSeconds;
    }
    if (jsonRawURL.empty())
        return;  // no promotion configured
    if (Application::internetReachability() == NetworkReachability::NotReachable)
        return;
    stage = "loading list";
    StartCoroutine(Load());
}

Coroutine CrossPromotion::Load() {
    // An address set in the scene has not been through the configuration's check, so it is checked
    // here.
    std::string why = addressRefusal(jsonRawURL);
    // Set ahead of the checks, here and after the download, so that an early exit leaves the right
    // stage behind.
    stage = "no promo";
    if (!why.empty()) {
        Log::warning("Load json file error: " + why);
        co_return;
    }
    stage = "loading list";
    HttpOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBodyBytes = kMaxListBytes;
    HttpRequestPtr list = Http::Get(jsonRawURL, options);
    co_await list;
    stage = "no promo";
    if (!list->ok()) {
        Log::warning("Load json file error: " + list->error());
        co_return;
    }
    CrossPromotion_Game g;
    if (!JsonUtility::FromJson(list->text(), g))
        co_return;  // the reader has said what is wrong with it
    if (!g.showPromo)
        co_return;
    if (!usableId(g.id)) {
        // The answer is stored under the id: one of the game's own keys would be overwritten.
        if (!g.id.empty())
            Log::warning("Cross promotion: the list's id \"" + printableLink(g.id) +
                         "\" cannot be a key of the player's data; no promotion");
        co_return;
    }

    // Kept on the component because OpenPlatformStore() and CloseCrossPromotion() need them after
    // this coroutine and its `g` are gone.
    gameId = g.id;
    global_playStoreID = g.playStoreID;
    global_appStoreID = g.appStoreID;
    isReward = g.isReward;
    rewardAmount = g.rewardAmount;
    if (Text* caption = buttonText.get(); caption && !g.btnText.empty()) {
        // The list's caption replaces the panel's own; a language change must not put that back.
        if (UILocalization* localised = caption->gameObject()->GetComponent<UILocalization>()) {
            localised->setEnabled(false);  // at once: the panel may be shown before the end of the frame
            Destroy(localised);
        }
        caption->text = g.btnText;
    }

    // No stored answer reads as 0 here. Once the store was opened the game is not chosen again;
    // after a close it is chosen only when the draw gives 1.
    const int answer = Prefs::GetInt(gameId, 0);
    if (answer != kStoreOpened && (answer != kClosed || Random::Range(0, 3) == 1))
        co_await Display(std::move(g));
    else
        stage = "not chosen";
}

// `g` is taken by value so that the coroutine owns it across its waits. A cached file that fails
// at any step falls through to the download.
Coroutine CrossPromotion::Display(CrossPromotion_Game g) {
    imageDirectory = Application::persistentDataPath() + "/TEP Games";
    const bool cacheable = plainFileName(g.name);
    // The cache goes by name alone: while a usable file is there, a changed `g.image` under the
    // same name is not fetched.
    imagePath = cacheable ? fmt::format("{0}/{1}.jpg", imageDirectory, g.name) : std::string();

    stage = "loading picture";
    bool shown = false;
    if (cacheable && File::Exists(imagePath)) {
        std::error_code ec;
        // The error_code form reports a failure without throwing, and the size is known before
        // reading, so an oversized file is not loaded into memory.
        const auto size = std::filesystem::file_size(imagePath, ec);
        std::optional<Bytes> bytes;
        if (!ec && size <= kMaxPictureBytes)
            bytes = File::ReadAllBytes(imagePath);
        Picture picture;
        // `ec` comes first because the size means nothing when it is set.
        std::string error = ec                        ? ec.message()
                            : size > kMaxPictureBytes ? "larger than a promotion picture"
                                                      : "";
        if (!bytes && error.empty())
            error = "it cannot be read";
        if (bytes && !wholeJpeg(bytes->data(), bytes->size()))
            error = "the JPEG data stops before its end";
        if (bytes && error.empty() && ImageConversion::decode(bytes->data(), bytes->size(), picture, error)) {
            if (RawImage* target = Image_Background.get())
                target->texture = textureOf(picture);
            shown = true;
        } else {
            // Someone else's file, or a disk that failed: fetched again and written over below.
            Log::warning("Cross promotion: the cached picture " + imagePath + " cannot be used (" + error +
                         "); fetching it again");
        }
    }
    if (!shown) {
        // This address comes from the list, so it gets the same check. On a refusal `download`
        // stays null, which is why it is used below only while `why` is empty.
        std::string why = addressRefusal(g.image);
        HttpRequestPtr download;
        if (why.empty()) {
            HttpOptions options;
            options.timeoutSeconds = timeoutSeconds;
            options.maxBodyBytes = kMaxPictureBytes;
            download = Http::GetPicture(g.image, options);
            co_await download;
            if (!download->ok())
                why = download->error();
            else if (download->picture().empty())
                why = "no picture in the answer";
            else if (!wholeJpeg(download->bytes().data(), download->bytes().size()))
                why = "the JPEG data stops before its end";
        }
        if (why.empty()) {
            const Picture& picture = download->picture();
            if (RawImage* target = Image_Background.get())
                target->texture = textureOf(picture);
            shown = true;
            // The picture is encoded anew, so the cache holds JPEG whatever format arrived. A
            // failure here loses only the cached copy; the panel can still come up.
            if (cacheable) {
                // Written whole through a temporary file, so a kill mid-write leaves no half picture.
                Bytes jpeg = ImageConversion::EncodeToJPG(picture, 90);
                if (!jpeg.empty() && Directory::CreateDirectory(imageDirectory))
                    File::WriteAllBytes(imagePath, jpeg);
            }
        } else {
            Log::warning("Cross promotion: the picture cannot be fetched: " + why);
        }
    }

    // The first attempt after the game starts never shows the panel: it would come up over the menu
    // the player has just opened. A panel without its picture is not shown either.
    const bool first = isFirstOpen;
    // Cleared even when the picture failed. The first attempt still fetches and caches the
    // picture, so a later one can read it from disk.
    isFirstOpen = false;
    stage = "not shown";
    if (!first && shown)
        if (GameObject* panel = Panel_CrossPromotion.get()) {
            panel->SetActive(true);
            stage = "shown";
        }
}

// The panel is hidden in any case, but the store is opened and the answer kept only for a usable
// id. kStoreOpened stops Load() from choosing this game again.
void CrossPromotion::OpenPlatformStore() {
    if (usableId(gameId)) {
        Application::OpenURL(global_playStoreID);
        Prefs::SetInt(gameId, kStoreOpened);
    }
    if (GameObject* panel = Panel_CrossPromotion.get())
        panel->SetActive(false);
    if (isReward)
        StartCoroutine(RewardWait());
}

Coroutine CrossPromotion::RewardWait() {
    co_await WaitForSeconds{2.0f};  // nothing is paid for it
}

// kClosed leaves the game to the draw in Load(), so it may come up again on a later attempt.
void CrossPromotion::CloseCrossPromotion() {
    if (GameObject* panel = Panel_CrossPromotion.get())
        panel->SetActive(false);
    if (usableId(gameId))
        Prefs::SetInt(gameId, kClosed);
}

}  // namespace oto
