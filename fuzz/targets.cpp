#include "fuzz/targets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/runner.h"
#include "game/localization/localization_table.h"
#include "game/services/cross_promotion.h"
#include "game/services/services_types.h"
#include "platform/audio/audio_decode.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/registry.h"
#include "platform/device/json_utility.h"
#include "platform/device/picture.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/ui.h"

namespace oto::fuzz {
namespace {

std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// One engine for the whole run, set up as the headless runner sets it up, over the shipped assets
// (so prefab references in a scene find real prefabs).
Engine& engine() {
    static Engine* e = [] {
        Log::setStderr(false);
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.dataDir = "";  // preferences in memory
        auto* engine = new Engine(std::move(cfg));
        installEngineSystems(*engine);
        registerAllTypes();
        return engine;
    }();
    return *e;
}

// A scene file: parsed with the content limits, then built (and the previous one unloaded).
int scene(const uint8_t* data, size_t size) {
    Engine& e = engine();
    JsonTextLimits limits;
    std::string error;
    std::optional<Json> j = parseJsonText(text(data, size), limits, error);
    if (j)
        e.loadSceneFromJson(*j, "fuzz/scene.json");
    Log::clear();
    return 0;
}

// A prefab file is one object; the scene around it instances nothing else.
int prefab(const uint8_t* data, size_t size) {
    Engine& e = engine();
    std::string error;
    std::optional<Json> j = parseJsonText(text(data, size), JsonTextLimits{}, error);
    if (j) {
        Json scene = {{"objects", Json::array()}};
        scene["objects"].push_back(std::move(*j));
        e.loadSceneFromJson(scene, "fuzz/prefab.json");
    }
    Log::clear();
    return 0;
}

int inputScript(const uint8_t* data, size_t size) {
    std::string error;
    (void)parseInputScript(text(data, size), error);
    return 0;
}

// A save file: the bytes as prefs.sqlite, or, split at the first "\n--wal--\n", as prefs.sqlite and
// its -wal (a killed game's last commits). Opened as the game opens it, read and written once.
int prefsFile(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "otopark-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::string bytes = text(data, size);
    const std::string marker = "\n--wal--\n";
    const size_t split = bytes.find(marker);
    std::ofstream(dir + "/prefs.sqlite", std::ios::binary) << bytes.substr(0, split);
    if (split != std::string::npos)
        std::ofstream(dir + "/prefs.sqlite-wal", std::ios::binary) << bytes.substr(split + marker.size());
    {
        Log::setStderr(false);
        auto store = openSqlitePrefsStore(dir);
        store->forEach([](const std::string&, const PrefValue&) {});
        store->SetInt("coins", store->GetInt("coins", 0) + 1);
        store->SetString("plate", store->GetString("plate", "") + "x");
    }
    Log::clear();
    return 0;
}

int picture(const uint8_t* data, size_t size) {
    Picture p;
    std::string error;
    (void)ImageConversion::decode(data, size, p, error);
    return 0;
}

int wav(const uint8_t* data, size_t size) {
    audio_decode::DecodedSound s;
    std::string error;
    (void)audio_decode::decodeWav(text(data, size), s, error);
    return 0;
}

int ogg(const uint8_t* data, size_t size) {
    audio_decode::DecodedSound s;
    std::string error;
    (void)audio_decode::decodeOggVorbis(text(data, size), s, error);
    return 0;
}

int obj(const uint8_t* data, size_t size) {
    std::string error;
    (void)Mesh::parseObj(text(data, size), "fuzz.obj", error);
    return 0;
}

// The shape of the cross-promotion list: plain fields, a list and a record inside a record.
struct PromoGame {
    bool showPromo = false;
    std::string id, name, image;
    int rewardAmount = 0;
};
struct Offer {
    std::string title;
    float price = 0;
    std::vector<int> levels;
    PromoGame game;
};

int jsonRecord(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        Log::setStderr(false);
        Registry::get()
            .record<PromoGame>("FuzzPromoGame")
            .field("showPromo", &PromoGame::showPromo)
            .field("id", &PromoGame::id)
            .field("name", &PromoGame::name)
            .field("image", &PromoGame::image)
            .field("rewardAmount", &PromoGame::rewardAmount);
        Registry::get()
            .record<Offer>("FuzzOffer")
            .field("title", &Offer::title)
            .field("price", &Offer::price)
            .field("levels", &Offer::levels)
            .field("game", &Offer::game);
        return true;
    }();
    (void)registered;
    Offer offer;
    (void)JsonUtility::FromJson(text(data, size), offer);
    Log::clear();
    return 0;
}

// A translators' table (assets/Localization/*.csv).
int localisationTable(const uint8_t* data, size_t size) {
    (void)readLocalizationTable(text(data, size));
    return 0;
}

// The cross-promotion list from the network, the checks on the id and the picture name it gives,
// the picture's end marker and the list address's configuration file.
int crossPromotionList(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        Log::setStderr(false);
        registerServicesTypes();
        return true;
    }();
    (void)registered;
    CrossPromotion_Game game;
    if (JsonUtility::FromJson(text(data, size), game)) {
        (void)CrossPromotion::usableId(game.id);
        (void)CrossPromotion::plainFileName(game.name);
    }
    (void)CrossPromotion::wholeJpeg(data, size);
    (void)parseCrossPromotionConfig(text(data, size), "config/cross_promotion.json");
    Log::clear();
    return 0;
}

}  // namespace

const std::vector<NamedTarget>& targets() {
    static const std::vector<NamedTarget> all = {
        {"scene", scene},
        {"prefab", prefab},
        {"input_script", inputScript},
        {"prefs_file", prefsFile},
        {"picture", picture},
        {"wav", wav},
        {"ogg", ogg},
        {"obj", obj},
        {"json_record", jsonRecord},
        {"localisation_table", localisationTable},
        {"cross_promotion_list", crossPromotionList},
    };
    return all;
}

Target find(const std::string& name) {
    for (const NamedTarget& t : targets())
        if (name == t.name)
            return t.run;
    return nullptr;
}

}  // namespace oto::fuzz
