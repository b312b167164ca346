// The cross-promotion panel against a real HTTP server on 127.0.0.1: the list, the picture and its
// cache in the data folder, the player's answer under the promoted game's id, and everything a list
// or a server can get wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/player_data/pref_keys.h"
#include "game/services/cross_promotion.h"
#include "game/services/services_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/device/device.h"
#include "platform/device/files.h"
#include "platform/device/picture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "tests/platform/device/device_test_support.h"
#include "tests/platform/device/loopback_server.h"

namespace oto {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
using test::LoopbackServer;

// The id does two jobs: it names the promoted game in the list, and it is the preference key that
// holds the player's answer. The tests therefore read the answer back with Prefs::GetInt(kId, 0).
const std::string kId = "com.melugames.drift";
const std::string kStore = "https://play.google.com/store/apps/details?id=com.melugames.drift";

// Encodes a one-colour picture at quality 90. JPEG is lossy, so tests that look at pixels allow a
// difference of 30 instead of asking for the exact colour. The string is built from iterators
// because the data may contain zero bytes.
std::string jpegOf(uint8_t r, uint8_t g, uint8_t b, int w = 64, int h = 32) {
    Bytes jpeg = ImageConversion::EncodeToJPG(Picture(w, h, r, g, b), 90);
    return std::string(jpeg.begin(), jpeg.end());
}

LoopbackServer::Response jpegPage(std::string body) {
    return LoopbackServer::Response::page(200, std::move(body), "image/jpeg");
}

// Each test gets its own data folder, server and engine, but isFirstOpen, the link opener and the
// reachability override are static and outlive a test. The constructor sets them to known values,
// so tests do not depend on the order they run in.
class CrossPromotionTest : public ::testing::Test {
  protected:
    CrossPromotionTest() {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        cfg.dataDir = data.path();
        cfg.seed = 20261230;
        engine = test::makeEngine(std::move(cfg));
        registerServicesTypes();
        // Pretends there is a local network, so the outcome does not depend on the machine that
        // runs the tests.
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        // Records the last argument, the address, instead of launching anything. The lambda holds
        // this, so the destructor has to take it out again before the fixture's members are gone.
        Application::setLinkOpener(
            [this](const std::vector<std::string>& argv) { opened.push_back(argv.back()); });
        // The flag survives scene loads and turns false during a first visit, so without this line
        // a later test would begin as if the player had already been in the menu.
        CrossPromotion::isFirstOpen = true;
        server.route("/promo.jpg", jpegPage(jpegOf(220, 30, 30)));
        serveList(list());
    }
    ~CrossPromotionTest() override {
        Application::setLinkOpener({});
        CrossPromotion::isFirstOpen = true;
    }

    // A complete, valid list. Tests copy it and change one field, so a failure points at that
    // field. The picture address comes from the running server and cannot be a constant.
    Json list() const {
        return {{"showPromo", true},
                {"id", kId},
                {"name", "drift_promo"},
                {"playStoreID", kStore},
                {"appStoreID", "https://apps.apple.com/app/id1"},
                {"btnText", "PLAY DRIFT"},
                {"isReward", false},
                {"rewardAmount", 0},
                {"image", server.url("/promo.jpg")}};
    }
    // Serving the path again replaces the previous list, which is how a test changes the list
    // between visits.
    void serveList(const Json& j) {
        server.route("/list.json", LoopbackServer::Response::page(200, j.dump(), "application/json"));
    }

    // The menu's promotion objects: the hidden panel with its picture and caption, and the component.
    Json scene(const std::string& listUrl, float timeout) const {
        // The two run-time values are patched in after parsing. The patch paths address the
        // promotion by position: objects/1 is the second object and components/0 its first
        // component, so reordering the scene text would put the values in the wrong place.
        return Json::parse(R"({"name": "Menu", "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Promo", "active": false, "children": [
                {"name": "Picture", "components": [{"type": "RawImage"}]},
                {"name": "Label", "components": [{"type": "Text", "text": "GET IT"}]}]}]},
            {"name": "CrossPromotion", "components": [{"type": "CrossPromotion",
              "Panel_CrossPromotion": "Canvas/Promo", "Image_Background": "Canvas/Promo/Picture",
              "buttonText": "Canvas/Promo/Label"}]}]})")
            .patch(Json::array(
                {{{"op", "add"}, {"path", "/objects/1/components/0/jsonRawURL"}, {"value", listUrl}},
                 {{"op", "add"}, {"path", "/objects/1/components/0/timeoutSeconds"}, {"value", timeout}}}));
    }

    // One menu visit: the scene loads and frames run (with short real pauses: the transfers run on
    // the device's worker) until the promotion has settled.
    CrossPromotion* visit(const std::string& path = "/list.json", float timeout = 5.0f) {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(engine->loadSceneFromJson(scene(server.url(path), timeout), "menu.json"));
        // Twenty seconds is well above the default transfer timeout of five, so a promotion that
        // never finishes ends in a failure message and not in a run that hangs.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        CrossPromotion* p = nullptr;
        do {
            engine->frame();
            // The component is looked up anew after each frame, so no pointer from the previous
            // visit's scene is used. For the same reason callers take the pointer visit() returns
            // and drop the older one.
            GameObject* go = engine->find("CrossPromotion");
            p = go ? go->GetComponent<CrossPromotion>() : nullptr;
            if (p && p->finished())
                return p;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < until);
        ADD_FAILURE() << "the promotion never settled (" << (p ? p->stage : "no component") << ")";
        return p;
    }
    bool panelShown() {
        // The panel starts inactive in the scene, so the search has to include inactive objects.
        // activeSelf looks at the panel's own flag, the one that the scene text sets to false.
        GameObject* panel = engine->find("Canvas/Promo", true);
        return panel && panel->activeSelf();
    }
    RawImage* picture() { return engine->find("Canvas/Promo/Picture", true)->GetComponent<RawImage>(); }

    // Files under the data folder other than the preferences.
    std::vector<std::string> filesWritten() const {
        // The rfind call with position 0 is a starts-with test, so it also leaves out companion
        // files whose names begin with prefs.sqlite. The list is empty when the promotion has
        // stored nothing on disk.
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(data.path()))
            if (e.is_regular_file() && e.path().filename().string().rfind("prefs.sqlite", 0) != 0)
                out.push_back(fs::relative(e.path(), data.path()).string());
        return out;
    }
    // Spells the expected path out by hand, so that comparing it with the component's imagePath
    // checks the folder, the name and the extension.
    std::string cacheFile(const std::string& name = "drift_promo") const {
        return data.path() + "/TEP Games/" + name + ".jpg";
    }
    // Counts from the last Log::clear(). A test that checks several cases in a loop has to clear
    // the log for each of them.
    static int errors() {
        int n = 0;
        for (const LogLine& l : Log::lines())
            n += l.level == LogLevel::Error;
        return n;
    }

    // Members are destroyed in reverse order: the engine goes before the server it talks to, and
    // both go before the data folder is removed.
    test::TempDir data;
    LoopbackServer server;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> opened;
};

// Two visits are the basic rhythm for the other tests: the first of a run only fetches and stores
// the picture and clears isFirstOpen, the second may show the panel. That is why many tests call
// visit() once before the visit they examine.
TEST_F(CrossPromotionTest, TheFirstVisitCachesThePictureWithoutShowingTheSecondShowsIt) {
    ASSERT_TRUE(server.running());
    CrossPromotion* p = visit();
    EXPECT_EQ(p->stage, "not shown");
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(CrossPromotion::isFirstOpen);
    EXPECT_EQ(server.hits("/promo.jpg"), 1);
    // The cache holds a whole JPEG of the picture.
    std::optional<Bytes> cached = File::ReadAllBytes(cacheFile());
    // Has to stop the test on failure, since the lines below dereference the optional.
    ASSERT_TRUE(cached);
    Picture decoded;
    std::string error;
    ASSERT_TRUE(ImageConversion::decode(cached->data(), cached->size(), decoded, error)) << error;
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 32);
    EXPECT_EQ(p->imagePath, cacheFile());
    EXPECT_EQ(p->gameId, kId);
    EXPECT_EQ(p->global_playStoreID, kStore);
    EXPECT_FALSE(Prefs::HasKey(kId));  // nothing is stored until the player answers

    p = visit();
    EXPECT_EQ(p->stage, "shown");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(server.hits("/promo.jpg"), 1);  // from the cache
    ASSERT_NE(picture()->texture, nullptr);
    EXPECT_EQ(picture()->texture->width(), 64);
    EXPECT_NEAR(picture()->texture->pixels()[0], 220, 30);
    // The scene's own caption is GET IT, so this text can only have come from btnText in the list.
    EXPECT_EQ(engine->find("Canvas/Promo/Label", true)->GetComponent<Text>()->text, "PLAY DRIFT");
    EXPECT_EQ(errors(), 0);
}

// The stored answer kStoreOpened is final for this id. It is kept per id, so a promotion for a
// different game is not affected by it.
TEST_F(CrossPromotionTest, AfterTheStoreButtonThePanelNeverComesBack) {
    visit();
    CrossPromotion* p = visit();
    ASSERT_TRUE(panelShown());
    p->OpenPlatformStore();
    // Comparing the whole vector also proves that the link was opened exactly once and that the
    // App Store address was not used.
    EXPECT_EQ(opened, std::vector<std::string>{kStore});
    EXPECT_EQ(Prefs::GetInt(kId, 0), CrossPromotion::kStoreOpened);
    EXPECT_FALSE(panelShown());
    // If this answer were treated like a closed panel, with one chance in three per visit, thirty
    // hidden visits in a row would happen about five times in a million.
    for (int i = 0; i < 30; ++i) {
        p = visit();
        EXPECT_EQ(p->stage, "not chosen");
        ASSERT_FALSE(panelShown()) << "visit " << i;
    }
    // A new game in the list starts over.
    Json next = list();
    // No answer is stored under the new id, and isFirstOpen is already false, so a single visit
    // both downloads the picture and shows it. The new name gives it a cache file of its own.
    next["id"] = "com.melugames.city";
    next["name"] = "city_promo";
    serveList(next);
    EXPECT_EQ(visit()->stage, "shown");
}

TEST_F(CrossPromotionTest, AfterTheCloseButtonThePanelComesBackAboutOneVisitInThree) {
    visit();
    CrossPromotion* p = visit();
    ASSERT_TRUE(panelShown());
    p->CloseCrossPromotion();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(Prefs::GetInt(kId, 0), CrossPromotion::kClosed);
    EXPECT_TRUE(opened.empty());
    int shown = 0;
    // Only a visit that shows the panel gets a close, which stores kClosed again. Every round thus
    // starts from the same stored answer and the draws can be counted together.
    for (int i = 0; i < 300; ++i) {
        p = visit();
        if (panelShown()) {
            ++shown;
            p->CloseCrossPromotion();
        }
    }
    // One in three of 300 is 100; the spread of a fair draw is about 8.
    EXPECT_GT(shown, 70);
    // Both bounds lie 30 away from the mean, nearly four times the spread. A chance of one in two
    // would give about 150 and one in six about 50, so either would be caught.
    EXPECT_LT(shown, 130);
    EXPECT_EQ(server.hits("/promo.jpg"), 1);
}

TEST_F(CrossPromotionTest, AListThatSaysNoShowsNothingAndWritesNothing) {
    Json off = list();
    off["showPromo"] = false;
    serveList(off);
    // One visit would prove little, because the first visit of a run does not show the panel even
    // when the list says yes.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(visit()->stage, "no promo");
        EXPECT_FALSE(panelShown());
    }
    // The list's answer is looked at before the picture is requested, so a switched-off promotion
    // costs one small transfer per visit.
    EXPECT_EQ(server.hits("/promo.jpg"), 0);
    EXPECT_TRUE(filesWritten().empty());
    EXPECT_FALSE(Prefs::HasKey(kId));
    // A list without the field says no as well.
    Json silent = list();
    silent.erase("showPromo");
    serveList(silent);
    EXPECT_EQ(visit()->stage, "no promo");
}

// The cache goes by the name in the list and does not notice that the picture behind the address
// is different. A new picture therefore needs a new name to reach players who already have the old
// one.
TEST_F(CrossPromotionTest, TheCachedPictureIsUsedWhenTheRemoteOneChanged) {
    visit();
    server.route("/promo.jpg", jpegPage(jpegOf(30, 30, 220)));
    visit();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(server.hits("/promo.jpg"), 1);
    const auto& px = picture()->texture->pixels();
    EXPECT_NEAR(px[0], 220, 30);  // still the red one
    EXPECT_NEAR(px[2], 30, 30);
}

TEST_F(CrossPromotionTest, ABrokenCacheFileIsFetchedAgainAndReplaced) {
    visit();
    std::optional<Bytes> whole = File::ReadAllBytes(cacheFile());
    ASSERT_TRUE(whole);
    // What a write cut off by a kill would leave if the cache were not written whole.
    Bytes half(whole->begin(), whole->begin() + std::ptrdiff_t(whole->size() / 2));
    // Puts the damaged file where the next visit looks for it. Its mere existence must not be
    // enough to count as a cached picture.
    ASSERT_TRUE(File::WriteAllBytes(cacheFile(), half));
    visit();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(server.hits("/promo.jpg"), 2);
    // The same size as the first download shows that the half file was replaced and not left in
    // place beside a picture held only in memory.
    EXPECT_EQ(File::ReadAllBytes(cacheFile())->size(), whole->size());
}

// The answer is stored under the id, so an id equal to a key of the game would overwrite that
// saved value. Single keys are matched whole and with case, so moneys and Money pass. Families are
// matched by prefix, so p_promo is refused while park_1 passes.
TEST_F(CrossPromotionTest, AnIdThatIsOneOfTheGamesKeysIsRefusedWithoutTouchingTheStore) {
    std::vector<std::string> ids = {"money",      "plaka",     "jant",         "renk",   "renkCam",
                                    "neon",       "cover",     "spoyler",      "decal",  "detail",
                                    "detailon",   "egzoz",     "egzozSound",   "driver", "sus_on",
                                    "sus_arka",   "camber_on", "camber_arka",  "sound",  "control",
                                    "manuelGear", "language",  "localization", ""};
    // Sixteen prefixes with five endings add 80 ids. The bare prefix, -1 and promo are among the
    // endings to show that the prefix alone decides, whether or not a valid index follows it.
    for (const char* family : {"p_", "career_", "cp_", "lap_", "ramps_", "j_", "c_", "w_", "e_", "s_", "d_",
                               "z_", "q_", "v_", "n_", "a_"})
        for (const char* index : {"", "0", "39", "-1", "promo"})
            ids.push_back(std::string(family) + index);
    // A known value under one of the refused keys. It is read again after the loop, which shows
    // that neither the visits nor the button calls changed it.
    Prefs::SetInt("money", 17500);
    for (const std::string& id : ids) {
        Json bad = list();
        bad["id"] = id;
        serveList(bad);
        CrossPromotion::isFirstOpen = false;  // it would show at once if it got that far
        CrossPromotion* p = visit();
        EXPECT_EQ(p->stage, "no promo") << id;
        EXPECT_FALSE(panelShown()) << id;
        p->CloseCrossPromotion();  // even a stray button press writes nothing
        p->OpenPlatformStore();
        // This key exists from the start because the test set it, so it is checked by value below
        // instead.
        if (id != "money") {
            EXPECT_FALSE(Prefs::HasKey(id)) << id;
        }
    }
    EXPECT_EQ(Prefs::GetInt("money", 0), 17500);
    EXPECT_EQ(server.hits("/promo.jpg"), 0);
    EXPECT_TRUE(filesWritten().empty());
    EXPECT_TRUE(opened.empty());
    // Near misses are other games' ids and work.
    for (const char* fine : {"moneys", "Money", "p", "park_1", "com.melugames.drift"})
        EXPECT_TRUE(CrossPromotion::usableId(fine)) << fine;
}

// The name becomes a file name in the data folder. When it cannot be one, only the cache is given
// up: imagePath stays empty and the downloaded picture is shown directly.
TEST_F(CrossPromotionTest, ANameThatIsNoPlainFileNameShowsThePictureButNeverTouchesAFile) {
    // The name with a zero byte needs its length of 8 given, or the string would end at nul and be
    // an ordinary name. The one of 300 characters is longer than the 255 bytes that common file
    // systems allow.
    const std::vector<std::string> names = {"../escape",
                                            "a/b",
                                            "/tmp/otopark-promo",
                                            "..\\up",
                                            "a\\b",
                                            "..",
                                            ".",
                                            "...",
                                            "",
                                            std::string("nul\0byte", 8),
                                            std::string(300, 'x')};
    int downloads = 0;
    for (const std::string& name : names) {
        Json odd = list();
        odd["name"] = name;
        serveList(odd);
        // Sets the flag back so that each name goes through both visits, the silent one and the
        // one that shows.
        CrossPromotion::isFirstOpen = true;
        CrossPromotion* p = visit();
        EXPECT_EQ(p->stage, "not shown") << name;
        p = visit();
        EXPECT_EQ(p->stage, "shown") << name;
        EXPECT_TRUE(panelShown()) << name;
        ASSERT_NE(picture()->texture, nullptr) << name;
        EXPECT_EQ(p->imagePath, "") << name;
        downloads += 2;  // both visits download: nothing was cached
        // The hits add up over all names: after the third name the server has been asked six
        // times.
        EXPECT_EQ(server.hits("/promo.jpg"), downloads) << name;
    }
    EXPECT_TRUE(filesWritten().empty());
    // Joined to the cache folder, ../escape would land one level up, directly in the data folder.
    // filesWritten() would see that file too, but not the one checked next, which lies outside the
    // folder.
    EXPECT_FALSE(fs::exists(data.path() + "/escape.jpg"));
    EXPECT_FALSE(fs::exists("/tmp/otopark-promo.jpg"));
    // Dots within or in front of a name and spaces are allowed; the names refused above that
    // contain dots are made only of dots or also contain a separator.
    for (const char* fine : {"drift_promo", "drift.promo", ".hidden", "with space"})
        EXPECT_TRUE(CrossPromotion::plainFileName(fine)) << fine;
}

TEST_F(CrossPromotionTest, BrokenListsPicturesAndServersShowNothingAndWriteNothing) {
    // The cases capture this string by reference, so it has to be declared before them and live as
    // long as they do.
    const std::string photo = jpegOf(220, 30, 30, 256, 128);
    struct Case {
        const char* what;
        std::function<void()> serve;
    };
    const std::vector<Case> cases = {
        {"a 404 list", [&] { server.route("/list.json", LoopbackServer::Response::page(404, "gone")); }},
        {"invalid JSON",
         [&] { server.route("/list.json", LoopbackServer::Response::page(200, "{\"showPromo\": tru")); }},
        {"a list that is no object",
         [&] { server.route("/list.json", LoopbackServer::Response::page(200, "[1, 2]")); }},
        {"a field of the wrong type",
         [&] {
             Json j = list();
             j["showPromo"] = "yes";
             serveList(j);
         }},
        {"a list server that never answers",
         [&] { server.route("/list.json", LoopbackServer::Response::hang()); }},
        {"a list too long",
         [&] { server.route("/list.json", LoopbackServer::Response::page(200, std::string(1 << 20, ' '))); }},
        {"a 50 MB picture", [&] { server.route("/promo.jpg", jpegPage(std::string(50u << 20, '\xFF'))); }},
        {"a truncated JPEG",
         [&] { server.route("/promo.jpg", jpegPage(photo.substr(0, photo.size() * 2 / 3))); }},
        {"a picture server that never answers",
         [&] { server.route("/promo.jpg", LoopbackServer::Response::hang()); }},
        {"a 404 picture", [&] { server.route("/promo.jpg", LoopbackServer::Response::page(404, "gone")); }},
        {"text for a picture",
         [&] { server.route("/promo.jpg", LoopbackServer::Response::page(200, "<html>")); }},
        {"a picture on another scheme",
         [&] {
             Json j = list();
             // Only web addresses may be fetched; a list must not be able to make the game read a
             // file from the device.
             j["image"] = "file:///etc/passwd";
             serveList(j);
         }},
        {"a picture over plain http from elsewhere",
         [&] {
             Json j = list();
             // Plain http works for the test server because it is on the local machine. From
             // another host the same scheme is refused.
             j["image"] = "http://example.com/promo.jpg";
             serveList(j);
         }},
    };
    for (const Case& c : cases) {
        Log::clear();
        // A case replaces only one of the two routes. Restoring both first keeps the previous
        // case's broken answer from leaking into the next one, so serve() has to come last.
        serveList(list());
        server.route("/promo.jpg", jpegPage(photo));
        c.serve();
        CrossPromotion::isFirstOpen = true;
        for (int visitNo = 0; visitNo < 2; ++visitNo) {
            // The second visit would show the panel if the first had left anything usable behind.
            // The short timeout of half a second keeps the cases with a silent server quick.
            CrossPromotion* p = visit("/list.json", 0.5f);
            ASSERT_NE(p, nullptr) << c.what;
            // The stage differs with the step that failed, so the test only rules out the one that
            // must not occur.
            EXPECT_NE(p->stage, "shown") << c.what;
            EXPECT_FALSE(panelShown()) << c.what;
        }
        EXPECT_TRUE(filesWritten().empty()) << c.what;
        EXPECT_FALSE(Prefs::HasKey(kId)) << c.what;
        // A broken promotion is not an error of the game; a failed list leaves a warning, as the
        // next test shows.
        EXPECT_EQ(errors(), 0) << c.what;
    }
}

TEST_F(CrossPromotionTest, AListErrorIsTheWarningOfTheGame) {
    server.route("/list.json", LoopbackServer::Response::page(404, "gone"));
    visit();
    EXPECT_TRUE(Log::contains("Load json file error: HTTP 404", LogLevel::Warning));
}

TEST_F(CrossPromotionTest, NoAddressOrNoNetworkDoNothingAndSayNothing) {
    // No address in the scene: the configuration's, empty in the shipped game.
    Json s = scene("", 5);
    // Removes the field entirely, so that the address has to come from the configuration file and
    // not from the scene.
    s["objects"][1]["components"][0].erase("jsonRawURL");
    // Runs a fixed number of frames. visit() does not fit here, as it loads a scene with an
    // address and waits for finished().
    auto settle = [&] {
        for (int i = 0; i < 30; ++i) {
            engine->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // A separate assets folder with just the shipped configuration, so that this file is the one
    // tested and not whatever the fixtures folder holds.
    test::TempDir assets;
    fs::create_directories(assets.path() + "/config");
    fs::copy_file(std::string(OTOPARK_ASSETS_DIR) + "/config/cross_promotion.json",
                  assets.path() + "/config/cross_promotion.json");
    {
        // Assigning alone would build the new engine while the old one is still alive on the same
        // data folder.
        engine.reset();
        EngineConfig cfg;
        cfg.assetsDir = assets.path();
        cfg.dataDir = data.path();
        engine = test::makeEngine(std::move(cfg));
        registerServicesTypes();
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Drops whatever the engine's start wrote, so that the empty-log checks below concern only the
    // scene.
    Log::clear();
    ASSERT_TRUE(engine->loadSceneFromJson(s, "menu.json"));
    settle();
    GameObject* go = engine->find("CrossPromotion");
    EXPECT_EQ(go->GetComponent<CrossPromotion>()->stage, "idle");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front().message;

    // The reverse situation: the address is valid, but with no network not even a request may go
    // out.
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    ASSERT_TRUE(engine->loadSceneFromJson(scene(server.url("/list.json"), 5), "menu.json"));
    settle();
    EXPECT_EQ(server.hits("/list.json"), 0);
    EXPECT_TRUE(Log::lines().empty());
    EXPECT_TRUE(filesWritten().empty());
}

TEST(CrossPromotionConfig, TheShippedFileHasNoAddressAndABrokenOneNamesItsField) {
    std::ifstream shipped(std::string(OTOPARK_ASSETS_DIR) + "/config/cross_promotion.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    Log::clear();
    CrossPromotionConfig c = parseCrossPromotionConfig(text, "config/cross_promotion.json");
    EXPECT_EQ(c.jsonRawURL, "");
    EXPECT_FLOAT_EQ(c.timeoutSeconds, 10);
    EXPECT_TRUE(Log::lines().empty());

    c = parseCrossPromotionConfig(
        R"({"jsonRawURL": "https://tepgames.example/promo.json", "timeoutSeconds": 4})", "f");
    EXPECT_EQ(c.jsonRawURL, "https://tepgames.example/promo.json");
    EXPECT_FLOAT_EQ(c.timeoutSeconds, 4);

    // Each broken text is paired with the words its log message must contain. Text that is not
    // JSON at all has no field to blame, so its case asks only for jsonRawURL without quotes.
    struct Case {
        const char* text;
        const char* names;
    };
    // Covers an address that is plain http, has another scheme or is not a string, a timeout that
    // is zero or absent, and a field the configuration does not know.
    const Case cases[] = {
        {"nope", "jsonRawURL"},
        {R"({"jsonRawURL": "http://tepgames.example/promo.json", "timeoutSeconds": 4})", "\"jsonRawURL\""},
        {R"({"jsonRawURL": "ftp://tepgames.example/promo.json", "timeoutSeconds": 4})", "\"jsonRawURL\""},
        {R"({"jsonRawURL": 5, "timeoutSeconds": 4})", "\"jsonRawURL\""},
        {R"({"jsonRawURL": "", "timeoutSeconds": 0})", "\"timeoutSeconds\""},
        {R"({"jsonRawURL": ""})", "\"timeoutSeconds\""},
        {R"({"jsonRawURL": "", "timeoutSeconds": 4, "url": ""})", "\"url\""},
    };
    for (const Case& k : cases) {
        Log::clear();
        CrossPromotionConfig broken = parseCrossPromotionConfig(k.text, "config/cross_promotion.json");
        EXPECT_EQ(broken.jsonRawURL, "") << k.text;
        // Exactly one line per broken file. It has to stop the test otherwise, because the next
        // checks read entry 0.
        ASSERT_EQ(Log::lines().size(), 1u) << k.text;
        EXPECT_NE(Log::lines()[0].message.find("config/cross_promotion.json"), std::string::npos);
        EXPECT_NE(Log::lines()[0].message.find(k.names), std::string::npos) << Log::lines()[0].message;
    }
}

TEST(CrossPromotionPictures, AJpegMustReachItsEndMarker) {
    const std::string whole = jpegOf(10, 200, 10);
    auto ok = [](const std::string& s) {
        return CrossPromotion::wholeJpeg(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    EXPECT_TRUE(ok(whole));
    EXPECT_TRUE(ok(whole + std::string(16, '\0')));  // padding after the end
    // A JPEG ends with a two-byte end marker. Cutting just those two bytes leaves all the image
    // data in place, so this shows that the marker itself is looked for.
    EXPECT_FALSE(ok(whole.substr(0, whole.size() - 2)));
    EXPECT_FALSE(ok(whole.substr(0, whole.size() / 2)));
    // PNG has no such marker, so the check must let it through instead of judging it as a cut-off
    // JPEG.
    Bytes png = ImageConversion::EncodeToPNG(Picture(4, 4));
    EXPECT_TRUE(CrossPromotion::wholeJpeg(png.data(), png.size()));
}

}  // namespace
}  // namespace oto
