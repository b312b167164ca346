// The garage's shop on the garage car: selecting stock, free and owned items at once, previews and
// the buy offer (only the latest one bound), short money, cancel, the lock icons and the money label.
#include "game/garage/garage_catalogue.h"
#include "menu_test_support.h"
#include "platform/render/material.h"
#include "platform/render/render.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/texture.h"

namespace oto::menu_test {
namespace {

using C = GarageCategory;

// Item objects of a category on a "Car" object: "Car/<prefix><i>" for i in 0..count-1.
Json partObjects(const std::string& prefix, int count, Json& car) {
    Json paths = Json::array();
    for (int i = 0; i < count; ++i) {
        // Items begin inactive, so one that is visible later was switched on by the menu. The
        // object goes into the caller's car, while the returned path goes into the menu's field.
        car["children"].push_back({{"name", prefix + std::to_string(i)}, {"active", false}});
        paths.push_back("Car/" + prefix + std::to_string(i));
    }
    return paths;
}

// Works like partObjects, except that the icons begin active: hiding those of bought items is left
// to the menu.
Json lockIcons(const std::string& prefix, int count, Json& locks) {
    Json paths = Json::array();
    for (int i = 0; i < count; ++i) {
        locks["children"].push_back(
            {{"name", prefix + std::to_string(i)}, {"transform", {{"type", "RectTransform"}}}});
        paths.push_back("Canvas/Locks/" + prefix + std::to_string(i));
    }
    return paths;
}

Json button(const std::string& name) {
    return {{"name", name},
            {"transform", {{"type", "RectTransform"}, {"sizeDelta", {100, 100}}}},
            {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
}

// The fixture menu with a garage car (every item of every category as an object of its own), the
// lock icons, the buy panel (Confirm, Cancel), the short-money panel and the garage controls.
Json garageScene() {
    Json scene = menuSceneJson();
    Json car = {{"name", "Car"}, {"children", Json::array()}};
    Json locks = {{"name", "Locks"}, {"transform", {{"type", "RectTransform"}}}, {"children", Json::array()}};
    Json rims = Json::array();
    // A rim item is a set of four wheel objects, Rim<set>_<wheel>, and each set is wrapped in its
    // own "jant" list. Only set 0 begins visible, so the car has its stock rims before the menu
    // dresses it.
    for (int i = 0; i < 21; ++i) {
        Json set = Json::array();
        for (int w = 0; w < 4; ++w) {
            const std::string name = "Rim" + std::to_string(i) + "_" + std::to_string(w);
            car["children"].push_back({{"name", name}, {"active", i == 0}});
            set.push_back("Car/" + name);
        }
        rims.push_back({{"jant", set}});
    }
    // The "?" tells a plate the menu never wrote from one it did.
    car["children"].push_back({{"name", "Plate"}, {"components", {{{"type", "TextMesh"}, {"text", "?"}}}}});
    // A reference into the array of scene objects. Adding to that array may move its elements, so
    // the car is pushed only after the last use of canvas.
    Json& canvas = scene["objects"][0];
    Json buy = {{"name", "BuyPanel"},
                {"active", false},
                {"transform", {{"type", "RectTransform"}}},
                {"children", {button("Confirm"), button("Cancel")}}};
    canvas["children"].push_back(buy);
    canvas["children"].push_back(
        {{"name", "StorePanel"}, {"active", false}, {"transform", {{"type", "RectTransform"}}}});
    canvas["children"].push_back({{"name", "GarageControls"}, {"transform", {{"type", "RectTransform"}}}});
    // Values for the Menu component, with scene objects given by path. The partObjects calls also
    // fill car while this list is built, so car is complete only after it.
    Json fields = {
        {"allJants", rims},
        {"mat", {{"shader", "lit"}}},
        {"mat3", {{"shader", "transparent"}}},
        {"neonMesh", partObjects("Neon", 21, car)},
        {"spoyler", partObjects("Spoyler", 21, car)},
        {"decal", partObjects("Decal", 22, car)},
        {"driver", partObjects("Driver", 11, car)},
        {"detail", partObjects("Detail", 21, car)},
        {"detailon", partObjects("Detailon", 21, car)},
        {"egzoz", partObjects("Egzoz", 21, car)},
        {"plakaText", "Car/Plate"},
        {"buyPanel", "Canvas/BuyPanel"},
        {"storePanel", "Canvas/StorePanel"},
        {"mainCanvas", "Canvas/GarageControls"},
    };
    // The lengths match the catalogue's item counts: 22 decals, 11 drivers and 21 of everything
    // else.
    const std::pair<const char*, int> lockArrays[] = {
        {"rimLocks", 21},     {"colorLocks", 21}, {"windowLocks", 21}, {"exhaustLocks", 21},
        {"spoylerLocks", 21}, {"decalLocks", 22}, {"detailLocks", 21}, {"detailonLocks", 21},
        {"coverLocks", 21},   {"neonLocks", 21},  {"driverLocks", 11}};
    // The field's name is also the icon's prefix, so "Canvas/Locks/detailLocks1" is the lock of
    // detail item 1.
    for (const auto& [field, count] : lockArrays)
        fields[field] = lockIcons(field, count, locks);
    // push_back stores a copy, so this has to wait until every icon is in; one added to locks
    // afterwards would not reach the scene.
    canvas["children"].push_back(locks);
    // Finds the Menu component the fixture scene already has and merges the garage fields into it,
    // leaving its other fields as they were.
    for (Json& o : scene["objects"]) {
        // Without this check, the indexing below would add a null "components" entry to objects
        // that have none.
        if (!o.contains("components"))
            continue;
        for (Json& c : o["components"])
            if (c["type"] == "Menu")
                c.update(fields);
    }
    scene["objects"].push_back(car);
    return scene;
}

// Drives the shop as its buttons do: a test writes prefs, startGarage() loads the scene, click()
// picks an item, and confirm() or cancel() answers the offer. The reading helpers keep two things
// apart: bought() and selection() read what is stored, shown() what the car wears. A preview
// changes only the second.
class Garage : public MenuTest {
  protected:
    // Starts the menu on the garage scene; covers are small textures of their own (entry 0 none).
    void startGarage() {
        // Must come before the load, because the scene names component types such as TextMesh by
        // string.
        registerRenderTypes();
        ASSERT_TRUE(engine->loadSceneFromJson(garageScene(), "menu.json"));
        Menu* m = Menu::instance.get();
        ASSERT_NE(m, nullptr);
        // Covers are textures and not scene objects, so they are set by hand, between the load and
        // the first frame, to be there when the menu dresses the car.
        m->cover.assign(21, nullptr);
        for (int i = 1; i < 21; ++i)
            m->cover[size_t(i)] = Texture::Create(2, 2);
        engine->frame();
    }
    // Takes the handler's name from the catalogue, so tests name a category and an index only.
    void click(C category, int index) { press(GarageCatalogue::info(category).handler, index); }
    // Presses the button itself, so whatever the latest offer bound to it runs. The button is
    // reached even while its panel is hidden, which the test of a second press relies on.
    void confirm() { object("Canvas/BuyPanel/Confirm")->GetComponent<Button>()->Press(); }
    void cancel() { object("Canvas/BuyPanel/Cancel")->GetComponent<Button>()->Press(); }
    // Falls back to 17500 when nothing is stored; the tests that read it store an amount first.
    int money() const { return Prefs::GetInt("money", 17500); }
    bool bought(C category, int index) const {
        return Prefs::GetInt(GarageCatalogue::boughtKey(category, index), 0) != 0;
    }
    // -99 stands for nothing stored. Item indices are not negative, so it cannot be taken for a
    // saved choice.
    int selection(C category) const {
        return Prefs::GetInt(GarageCatalogue::info(category).selectionKey, -99);
    }
    int shown(C category) const { return menu()->shownItem(category); }
    std::string moneyLabel() const { return object("Canvas/Main/Money")->GetComponent<Text>()->text; }
};

// The samples sit where a run of equal prices begins or ends: rims cost 15000 up to index 2, 24000
// from 3 to 10 and 32000 from 11. Moving a boundary by one therefore fails the test. Index 0 is
// free in every category.
TEST(GarageCatalogue, PriceTablesHaveTheirLengthsAndRuns) {
    struct Case {
        C category;
        int items;
        std::vector<std::pair<int, int>> samples;  // index, price
    };
    const Case cases[] = {
        {C::Rims,
         21,
         {{0, 0},
          {1, 15000},
          {2, 15000},
          {3, 24000},
          {10, 24000},
          {11, 32000},
          {16, 32000},
          {17, 37000},
          {20, 37000}}},
        {C::BodyColour, 21, {{0, 0}, {1, 12500}, {20, 12500}}},
        {C::WindowTint, 21, {{0, 0}, {1, 10000}, {20, 10000}}},
        {C::Exhaust, 21, {{0, 0}, {5, 20000}, {6, 26000}, {10, 26000}, {11, 28000}, {20, 28000}}},
        {C::Spoiler, 21, {{0, 0}, {10, 30000}, {11, 35000}, {20, 35000}}},
        {C::Decal, 22, {{0, 0}, {5, 10000}, {6, 13000}, {10, 13000}, {11, 15000}, {21, 15000}}},
        {C::Detail, 21, {{0, 0}, {1, 7000}, {5, 7000}, {6, 9000}, {11, 11000}, {20, 11000}}},
        {C::DetailOn, 21, {{0, 0}, {1, 7000}, {5, 7000}, {6, 9000}, {11, 11000}, {20, 11000}}},
        {C::Cover, 21, {{0, 0}, {5, 40000}, {6, 48000}, {11, 51000}, {20, 51000}}},
        {C::Neon, 21, {{0, 0}, {1, 19500}, {20, 19500}}},
        {C::Driver, 11, {{0, 0}, {1, 83000}, {4, 83000}, {5, 98000}, {10, 98000}}},
    };
    for (const Case& c : cases) {
        const auto& info = GarageCatalogue::info(c.category);
        EXPECT_EQ(GarageCatalogue::itemCount(c.category), c.items) << info.handler;
        for (auto [index, price] : c.samples)
            EXPECT_EQ(GarageCatalogue::price(c.category, index), price) << info.handler << " " << index;
        // -1 marks an index without an item, past the end or below 0. Zero could not serve, being
        // the price of the stock item.
        EXPECT_EQ(GarageCatalogue::price(c.category, c.items), -1) << info.handler;
        EXPECT_EQ(GarageCatalogue::price(c.category, -1), -1) << info.handler;
    }
    // The key is the category's prefix followed by the index. Tests below that write flags by
    // hand, such as "z_3" or "c_0", depend on this form.
    EXPECT_EQ(GarageCatalogue::boughtKey(C::Rims, 5), "j_5");
    EXPECT_EQ(GarageCatalogue::boughtKey(C::Driver, 10), "a_10");
    EXPECT_EQ(GarageCatalogue::boughtKey(C::Cover, 3), "v_3");
}

// Row numbers outside a table must still give a colour: body rows 21 and -1 fall back to row 0,
// and level neon row 99 is fully transparent like its row 0. Garage and level windows differ for
// the same index (row 7 has alpha 100 in one and 30 in the other), so the two tables cannot stand
// in for each other.
TEST(CarPaint, TablesKeepTheirOddRows) {
    struct Case {
        const char* table;
        ColorBytes (*fn)(int);
        int row;
        ColorBytes want;
    };
    const Case cases[] = {
        {"body", CarPaint::bodyColour, 0, {255, 0, 0, 255}},
        {"body", CarPaint::bodyColour, 2, {255, 255, 255, 255}},
        {"body", CarPaint::bodyColour, 19, {100, 149, 237, 237}},
        {"body", CarPaint::bodyColour, 21, {255, 0, 0, 255}},
        {"body", CarPaint::bodyColour, -1, {255, 0, 0, 255}},
        {"garage window", CarPaint::garageWindowTint, 2, {0, 0, 0, 150}},
        {"garage window", CarPaint::garageWindowTint, 7, {255, 48, 48, 100}},
        {"garage window", CarPaint::garageWindowTint, 20, {47, 79, 79, 100}},
        {"level window", CarPaint::levelWindowTint, 7, {255, 69, 0, 30}},
        {"level window", CarPaint::levelWindowTint, 0, {255, 255, 255, 20}},
        {"level neon", CarPaint::levelNeonTint, 0, {0, 0, 0, 0}},
        {"level neon", CarPaint::levelNeonTint, 1, {255, 255, 255, 50}},
        {"level neon", CarPaint::levelNeonTint, 5, {255, 240, 0, 50}},
        {"level neon", CarPaint::levelNeonTint, 99, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ColorBytes got = c.fn(c.row);
        EXPECT_TRUE(got.r == c.want.r && got.g == c.want.g && got.b == c.want.b && got.a == c.want.a)
            << c.table << " row " << c.row;
    }
}

// An amount equal to the price is enough: 7000 pays for detail 1 and leaves 0. One confirm then
// has to do everything: take the money, set the flag, save the selection, close the panel, hide
// the lock and redraw the label.
TEST_F(Garage, ExactMoneyBuysAndLeavesZero) {
    Prefs::SetInt("money", 7000);
    startGarage();
    click(C::Detail, 1);
    EXPECT_TRUE(active("Canvas/BuyPanel"));
    EXPECT_FALSE(active("Canvas/GarageControls"));
    confirm();
    EXPECT_EQ(money(), 0);
    EXPECT_TRUE(bought(C::Detail, 1));
    EXPECT_EQ(selection(C::Detail), 1);
    EXPECT_EQ(shown(C::Detail), 1);
    EXPECT_FALSE(active("Canvas/BuyPanel"));
    EXPECT_TRUE(active("Canvas/GarageControls"));
    EXPECT_FALSE(active("Canvas/Locks/detailLocks1"));
    EXPECT_EQ(moneyLabel(), "0");
}

TEST_F(Garage, OneLessThanThePriceShowsTheShortMoneyPanelAndChangesNothing) {
    Prefs::SetInt("money", 6999);
    // Detail 3 is saved and owned, so the end of the test can tell a return to the saved item from
    // a return to the stock one.
    Prefs::SetInt("detail", 3);
    Prefs::SetInt("z_3", 1);
    startGarage();
    click(C::Detail, 7);
    EXPECT_FALSE(active("Canvas/BuyPanel"));
    // The short-money panel takes the place of the offer; the garage controls are hidden behind it
    // just as they are behind the buy panel.
    EXPECT_TRUE(active("Canvas/StorePanel"));
    EXPECT_FALSE(active("Canvas/GarageControls"));
    EXPECT_EQ(money(), 6999);
    EXPECT_FALSE(bought(C::Detail, 7));
    EXPECT_EQ(selection(C::Detail), 3);
    EXPECT_EQ(shown(C::Detail), 3);
}

// Stock and owned items, in every category: selected at once, never an offer, money untouched.
TEST_F(Garage, StockAndBoughtItemsAreSelectedWithoutAnOffer) {
    for (const GarageCategoryInfo& c : GarageCatalogue::all()) {
        // 0 is the stock item and 2 is flagged as bought below. The saved selection is 1, so
        // either click has to make a real change.
        for (int index : {0, 2}) {
            restart();
            // Far below 7000, the cheapest paid price sampled above. A click wrongly treated as a
            // purchase would open the short-money panel and be caught.
            Prefs::SetInt("money", 500);
            Prefs::SetInt(c.selectionKey, 1);
            Prefs::SetInt(c.boughtPrefix + std::string("2"), 1);
            startGarage();
            click(c.category, index);
            EXPECT_FALSE(active("Canvas/BuyPanel")) << c.handler << " " << index;
            EXPECT_FALSE(active("Canvas/StorePanel")) << c.handler << " " << index;
            EXPECT_EQ(money(), 500) << c.handler;
            EXPECT_EQ(selection(c.category), index) << c.handler;
            EXPECT_EQ(shown(c.category), index) << c.handler << " " << index;
            // Exhausts have a second key for their sound, which must follow the item on a plain
            // selection as well as on a purchase.
            if (c.category == C::Exhaust) {
                EXPECT_EQ(Prefs::GetInt("egzozSound", -1), index);
            }
            // Index 0 has no bought flag and needs none.
            EXPECT_FALSE(Prefs::HasKey(c.boughtPrefix + std::string("0"))) << c.handler;
        }
    }
}

// Cancel, in every category: money, flags and selection unchanged, the saved item shown again.
TEST_F(Garage, CancelRestoresTheSavedSelection) {
    for (const GarageCategoryInfo& c : GarageCatalogue::all()) {
        restart();
        // Enough for every item, so the click on item 4, which has no flag, is sure to reach the
        // offer.
        Prefs::SetInt("money", 1000000);
        Prefs::SetInt(c.selectionKey, 2);
        Prefs::SetInt(c.boughtPrefix + std::string("2"), 1);
        startGarage();
        ASSERT_EQ(shown(c.category), 2) << c.handler;
        click(c.category, 4);
        ASSERT_TRUE(active("Canvas/BuyPanel")) << c.handler;
        // The preview changes only the car. The prefs still say 2, which is what cancel goes back
        // to.
        EXPECT_EQ(shown(c.category), 4) << c.handler << ": the preview";
        cancel();
        EXPECT_FALSE(active("Canvas/BuyPanel")) << c.handler;
        EXPECT_TRUE(active("Canvas/GarageControls")) << c.handler;
        EXPECT_EQ(money(), 1000000) << c.handler;
        EXPECT_FALSE(bought(c.category, 4)) << c.handler;
        EXPECT_EQ(selection(c.category), 2) << c.handler;
        EXPECT_EQ(shown(c.category), 2) << c.handler << ": restored";
    }
}

TEST_F(Garage, TwoOffersInARowBuyOnlyTheLastOnce) {
    Prefs::SetInt("money", 100000);
    startGarage();
    // If cancel left this offer bound to the button, the confirm meant for the decal would buy the
    // spoiler too.
    click(C::Spoiler, 3);
    cancel();
    click(C::Decal, 6);
    confirm();
    EXPECT_FALSE(bought(C::Spoiler, 3));
    EXPECT_TRUE(bought(C::Decal, 6));
    EXPECT_EQ(money(), 100000 - 13000);
    // -99 means no selection was ever stored: previewing and cancelling write nothing.
    EXPECT_EQ(selection(C::Spoiler), -99);
    // A second press of a spent confirm buys nothing more.
    confirm();
    EXPECT_EQ(money(), 100000 - 13000);

    // An offer left open and replaced by another (no cancel in between) binds only the newer one.
    click(C::Neon, 2);
    click(C::Neon, 3);
    confirm();
    EXPECT_FALSE(bought(C::Neon, 2));
    EXPECT_TRUE(bought(C::Neon, 3));
    // Decal 6 costs 13000 and one neon 19500, so 67500 is left. Paying for neon 2 as well would
    // leave 48000.
    EXPECT_EQ(money(), 100000 - 13000 - 19500);
}

// Rim 5 costs 24000, which leaves 76000, so rim 7 gets an offer too. Cancel must go back to the
// rim just bought, not to the stock rim the garage opened with.
TEST_F(Garage, RimBoughtThenAnotherPreviewedAndCancelledShowsTheBoughtRim) {
    Prefs::SetInt("money", 100000);
    startGarage();
    click(C::Rims, 5);
    confirm();
    click(C::Rims, 7);
    EXPECT_EQ(shown(C::Rims), 7);
    EXPECT_FALSE(active("Car/Rim5_0"));
    cancel();
    EXPECT_EQ(shown(C::Rims), 5);
    // All four wheels are checked, since a set that is only partly switched would still report the
    // right item. Sets 7 and 0 were both visible earlier and must be off.
    for (int w = 0; w < 4; ++w) {
        EXPECT_TRUE(active("Car/Rim5_" + std::to_string(w)));
        EXPECT_FALSE(active("Car/Rim7_" + std::to_string(w)));
        EXPECT_FALSE(active("Car/Rim0_" + std::to_string(w)));
    }
    EXPECT_EQ(selection(C::Rims), 5);
    // Short of money the rim preview is undone the same way.
    Prefs::SetInt("money", 10);
    click(C::Rims, 20);
    EXPECT_EQ(shown(C::Rims), 5);
    EXPECT_TRUE(active("Canvas/StorePanel"));
}

// Exhaust 12 costs 28000, so 2000 is left of 30000. The sound is saved under a key of its own with
// the same index.
TEST_F(Garage, BuyingAnExhaustStoresTheSameSoundIndex) {
    Prefs::SetInt("money", 30000);
    startGarage();
    click(C::Exhaust, 12);
    confirm();
    EXPECT_EQ(Prefs::GetInt("egzoz", -1), 12);
    EXPECT_EQ(Prefs::GetInt("egzozSound", -1), 12);
    EXPECT_TRUE(bought(C::Exhaust, 12));
    EXPECT_EQ(money(), 2000);
}

TEST_F(Garage, ACancelledNeonPreviewLeavesOnlyTheSavedNeon) {
    struct Case {
        int saved;
    };
    // With 0 nothing is stored and all neon objects must end up off, Neon0 included; with 6 only
    // Neon6 may be on.
    for (Case c : {Case{0}, Case{6}}) {
        restart();
        Prefs::SetInt("money", 100000);
        if (c.saved) {
            Prefs::SetInt("neon", c.saved);
            Prefs::SetInt("n_" + std::to_string(c.saved), 1);
        }
        startGarage();
        click(C::Neon, 9);
        cancel();
        // Goes through the whole list, so that a leftover of the preview, Neon9, is found as well.
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(active("Car/Neon" + std::to_string(i)), c.saved != 0 && i == c.saved)
                << "saved " << c.saved << ", neon " << i;
    }
}

TEST_F(Garage, StartDressesTheCarAndHidesTheLocksOfBoughtItems) {
    Prefs::SetInt("jant", 9);
    Prefs::SetInt("renk", 19);
    Prefs::SetInt("renkCam", 7);
    // Cover 4 and spoiler 3 have no bought flag here and are shown all the same: dressing the car
    // goes by the saved selection alone.
    Prefs::SetInt("cover", 4);
    Prefs::SetInt("spoyler", 3);
    Prefs::SetInt("driver", 10);
    Prefs::SetString("plaka", "34 OTO 34");
    Prefs::SetInt("j_9", 1);
    Prefs::SetInt("a_10", 1);
    Prefs::SetInt("c_0", 1);  // a flag at index 0 counts too
    startGarage();
    EXPECT_EQ(shown(C::Rims), 9);
    const Color body = menu()->mat->GetColor("_Color");
    // Body row 19 has an alpha of 237 out of 255, and the material holds colours from 0 to 1.
    EXPECT_NEAR(body.a, 237 / 255.0f, 1e-6);
    const Color window = menu()->mat3->GetColor("_Color");
    // Green is 48 in row 7 of the garage tints but 69 in the level's, so this also shows which
    // table was used.
    EXPECT_NEAR(window.g, 48 / 255.0f, 1e-6);
    EXPECT_EQ(shown(C::Cover), 4);
    EXPECT_EQ(shown(C::Spoiler), 3);
    EXPECT_EQ(shown(C::Driver), 10);
    EXPECT_EQ(object("Car/Plate")->GetComponent<TextMesh>()->text, "34 OTO 34");
    EXPECT_FALSE(active("Canvas/Locks/rimLocks9"));
    EXPECT_TRUE(active("Canvas/Locks/rimLocks8"));
    EXPECT_FALSE(active("Canvas/Locks/driverLocks10"));
    EXPECT_FALSE(active("Canvas/Locks/colorLocks0"));
    EXPECT_TRUE(active("Canvas/Locks/colorLocks1"));
}

TEST_F(Garage, OddStoredIndicesShowTheStockItem) {
    // There are 21 rims and 21 colours, so 21 is the first index past the end and -3 lies below
    // the start. Both must show item 0 and not be used as an index.
    for (int stored : {0, 21, -3}) {
        restart();
        Prefs::SetInt("jant", stored);
        Prefs::SetInt("renk", stored);
        Prefs::SetInt("cover", stored == 0 ? 0 : 99);
        startGarage();
        EXPECT_EQ(shown(C::Rims), 0) << stored;
        EXPECT_EQ(shown(C::BodyColour), 0) << stored;
        EXPECT_EQ(shown(C::Cover), 0) << stored;
        // No plate text is stored here, so the menu's default has to replace the "?" of the scene.
        EXPECT_EQ(object("Car/Plate")->GetComponent<TextMesh>()->text, "MELU GAMES");
    }
}

// Drivers run from 0 to 10, and the catalogue prices 11 at -1. The index has to be turned away
// before money is compared, since any balance would cover a price of -1.
TEST_F(Garage, AnIndexPastTheItemsIsRefusedWithAnError) {
    Prefs::SetInt("money", 100000);
    startGarage();
    // Cleared after the start, so the first line read below comes from the click.
    Log::clear();
    click(C::Driver, 11);
    EXPECT_FALSE(active("Canvas/BuyPanel"));
    EXPECT_EQ(money(), 100000);
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_NE(Log::lines()[0].message.find("DriverClick(11)"), std::string::npos);
}

TEST_F(Garage, MoneyLabelGroupsThousands) {
    Prefs::SetInt("money", 1234567);
    startGarage();
    EXPECT_EQ(moneyLabel(), "1,234,567");
    // Body colour 3 costs 12500, so 1,234,567 becomes 1,222,067 and the label must be redrawn
    // after the purchase.
    click(C::BodyColour, 3);
    confirm();
    EXPECT_EQ(moneyLabel(), "1,222,067");
}

}  // namespace
}  // namespace oto::menu_test
