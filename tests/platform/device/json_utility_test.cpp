// JSON text into registered records: the shape of the cross-promotion list.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/device/json_utility.h"

namespace oto {
namespace {

struct PromoGame {
    bool showPromo = false;
    std::string id;
    std::string name;
    std::string playStoreID;
    std::string appStoreID;
    std::string btnText;
    bool isReward = false;
    int rewardAmount = 0;
    std::string image;
};

// The defaults for title and price are neither empty nor zero, so a field that the JSON leaves out
// can be told from one that was reset.
struct Offer {
    std::string title = "none";
    float price = 1.5f;
    std::vector<int> levels;
    PromoGame game;
};

// Left out of the registration below on purpose, for the test of unknown types.
struct NotRegistered {
    int x = 0;
};

class JsonUtilityTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, as the registry is shared by all tests. The strings are the
    // JSON keys and must match the list's spelling exactly; the member pointers say where each
    // value goes.
    static void SetUpTestSuite() {
        Registry::get()
            .record<PromoGame>("PromoGame")
            .field("showPromo", &PromoGame::showPromo)
            .field("id", &PromoGame::id)
            .field("name", &PromoGame::name)
            .field("playStoreID", &PromoGame::playStoreID)
            .field("appStoreID", &PromoGame::appStoreID)
            .field("btnText", &PromoGame::btnText)
            .field("isReward", &PromoGame::isReward)
            .field("rewardAmount", &PromoGame::rewardAmount)
            .field("image", &PromoGame::image);
        Registry::get()
            .record<Offer>("Offer")
            .field("title", &Offer::title)
            .field("price", &Offer::price)
            .field("levels", &Offer::levels)
            .field("game", &Offer::game);
    }
    // The log is shared as well, so lines left by an earlier test would upset the checks that
    // count them.
    void SetUp() override { Log::clear(); }
};

TEST_F(JsonUtilityTest, ReadsEveryFieldByName) {
    PromoGame g;
    // Every value differs from the field's default, so a field that was skipped cannot pass
    // unnoticed.
    ASSERT_TRUE(JsonUtility::FromJson(R"({
        "showPromo": true, "id": "drift_city", "name": "drift_city_v2",
        "playStoreID": "market://details?id=com.melu.drift", "appStoreID": "https://apps.example/id1",
        "btnText": "PLAY NOW", "isReward": true, "rewardAmount": 250,
        "image": "https://promo.example/drift.jpg"})",
                                      g));
    EXPECT_TRUE(g.showPromo);
    EXPECT_EQ(g.id, "drift_city");
    EXPECT_EQ(g.name, "drift_city_v2");
    EXPECT_EQ(g.playStoreID, "market://details?id=com.melu.drift");
    EXPECT_EQ(g.appStoreID, "https://apps.example/id1");
    EXPECT_EQ(g.btnText, "PLAY NOW");
    EXPECT_TRUE(g.isReward);
    EXPECT_EQ(g.rewardAmount, 250);
    EXPECT_EQ(g.image, "https://promo.example/drift.jpg");
}

TEST_F(JsonUtilityTest, MissingFieldsKeepTheirValuesAndUnknownOnesAreIgnored) {
    PromoGame g;
    g.btnText = "OPEN";
    g.rewardAmount = 7;
    // The unknown keys hold an array and a string, so a value of either kind must be skipped, and
    // without a log line.
    ASSERT_TRUE(JsonUtility::FromJson(R"({"id": "x", "newFieldOfNextYear": [1, 2], "_comment": "hi"})", g));
    EXPECT_EQ(g.id, "x");
    EXPECT_FALSE(g.showPromo);
    EXPECT_EQ(g.btnText, "OPEN");
    EXPECT_EQ(g.rewardAmount, 7);
    EXPECT_TRUE(Log::lines().empty());

    PromoGame empty;
    // An empty object is valid input that sets nothing, unlike the empty text in the next test.
    ASSERT_TRUE(JsonUtility::FromJson("{}", empty));
    EXPECT_EQ(empty.id, "");
}

TEST_F(JsonUtilityTest, BadInputFailsWithOneLineAndChangesNothing) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // In several cases a good "id" comes before the fault. It must not reach the record, so values
    // may be stored only once the whole text has passed. 2.5 is refused for an integer field and
    // not rounded, and a list is refused even though its element would fit.
    const Case cases[] = {
        {R"({"id": "kept", "showPromo": "yes"})", "field \"showPromo\": expected true or false"},
        {R"({"id": "kept", "rewardAmount": 2.5})", "field \"rewardAmount\": expected an integer"},
        {R"({"id": 12})", "field \"id\": expected a string"},
        {R"({"id": "kept", )", "not valid JSON"},
        {"", "not valid JSON"},
        {R"([{"id": "x"}])", "must be an object"},
        {"null", "must be an object"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count of one below belongs to this text alone.
        Log::clear();
        PromoGame g;
        g.id = "before";
        g.rewardAmount = 3;
        EXPECT_FALSE(JsonUtility::FromJson(c.text, g)) << c.text;
        EXPECT_EQ(g.id, "before") << c.text;
        EXPECT_EQ(g.rewardAmount, 3) << c.text;
        ASSERT_EQ(Log::lines().size(), 1u) << c.text;
        EXPECT_EQ(Log::lines()[0].level, LogLevel::Warning);
        // The line has to name both the record type and the reason, so that a bad list can be
        // traced from the log.
        EXPECT_NE(Log::lines()[0].message.find("PromoGame"), std::string::npos) << Log::lines()[0].message;
        EXPECT_NE(Log::lines()[0].message.find(c.logged), std::string::npos) << Log::lines()[0].message;
    }
}

TEST_F(JsonUtilityTest, NestedRecordsAndListsAndTheWayBack) {
    Offer o;
    // The price is written as 3 without a decimal point: a whole number is accepted for a float
    // field, though not the other way round.
    ASSERT_TRUE(JsonUtility::FromJson(
        R"({"price": 3, "levels": [1, 5, 9], "game": {"id": "g", "rewardAmount": 4}})", o));
    EXPECT_EQ(o.title, "none");
    EXPECT_FLOAT_EQ(o.price, 3.0f);
    EXPECT_EQ(o.levels, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(o.game.id, "g");
    EXPECT_EQ(o.game.rewardAmount, 4);

    // A number does not pass for a bool, not even 1. The message gives the path to the nested
    // field, with a slash between the levels.
    EXPECT_FALSE(JsonUtility::FromJson(R"({"game": {"isReward": 1}})", o));
    EXPECT_TRUE(Log::contains("field \"game/isReward\"", LogLevel::Warning));

    // The failed read above left o as it was, so it still holds the first text's values for the
    // round trip.
    Offer back;
    ASSERT_TRUE(JsonUtility::FromJson(JsonUtility::ToJson(o), back));
    EXPECT_EQ(back.levels, o.levels);
    EXPECT_EQ(back.game.id, "g");
    EXPECT_EQ(Json::parse(JsonUtility::ToJson(o.game))["rewardAmount"], 4);
}

TEST_F(JsonUtilityTest, AnUnregisteredTypeIsAnError) {
    NotRegistered n;
    n.x = 5;
    EXPECT_FALSE(JsonUtility::FromJson(R"({"x": 1})", n));
    EXPECT_EQ(n.x, 5);
    // Logged as an Error, where faulty text gives a Warning: the fault lies in the program and not
    // in the data.
    EXPECT_TRUE(Log::contains("not registered", LogLevel::Error));
}

}  // namespace
}  // namespace oto
