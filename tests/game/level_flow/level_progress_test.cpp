// Locks and stars of the level buttons, read from the level result keys when the selection scene
// starts, and the reward a level template carries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/level_flow/level_money.h"
#include "game/level_flow/level_progress_types.h"
#include "game/level_flow/level_star.h"
#include "game/level_flow/level_stars.h"
#include "game/level_flow/locks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Prefs_ = std::vector<std::pair<std::string, int>>;

// Holds the engine and the star pictures, and builds buttons, locks and star images for the tests.
// A test stores its results, builds its objects and then runs a frame, in which the locks and
// stars read the stored values. Values stored after that frame do not change them.
struct SelectionFixture {
    std::unique_ptr<Engine> engine;
    std::vector<std::shared_ptr<Sprite>> stars;  // 0, 1, 2, 3 stars
    std::shared_ptr<Sprite> scenePicture;        // what a star image shows before it starts

    SelectionFixture() {
        registerUiTypes();
        registerLevelProgressTypes();
        engine = test::makeEngine();
        // Several tests provoke errors on purpose, so printing is turned off; Log::contains still
        // finds the messages.
        Log::setStderr(false);
        Log::clear();
        // The position in the list is the number of stars, so stars[2] is the picture for two
        // stars.
        for (int n = 0; n < 4; ++n)
            stars.push_back(Sprite::Create(Texture::Create(4 + n, 4), Rect{0, 0, 4.0f + n, 4}));
        // Kept out of the list so that an image left alone can be told from one showing zero
        // stars.
        scenePicture = Sprite::Create(Texture::Create(8, 8), Rect{0, 0, 8, 8});
    }
    // The engine goes first, while printing is still off, so messages from its teardown stay
    // silent too.
    ~SelectionFixture() {
        engine.reset();
        Log::setStderr(true);
    }
    void store(const Prefs_& values) {
        for (const auto& [key, value] : values)
            Prefs::SetInt(key, value);
    }

    GameObject* button(const std::string& name) {
        GameObject* b = GameObject::Create(name);
        b->AddComponent<Button>();
        return b;
    }
    // The parent matters beyond layout: locks and stars take their level number from the parent's
    // name.
    GameObject* child(GameObject* parent, const std::string& name) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(parent->transform(), false);
        return c;
    }
    // The prefix can be set after the component is added because the key is built in the first
    // frame, not on creation.
    Locks* lock(GameObject* parent, const std::string& prefix) {
        Locks* l = child(parent, "Lock")->AddComponent<Locks>();
        l->str = prefix;
        return l;
    }
    Image* starImage(GameObject* parent) {
        Image* image = child(parent, "Star")->AddComponent<Image>();
        image->sprite = scenePicture;
        return image;
    }
    // Leaves theImage unset, since LevelStar finds the image on its own object when it starts.
    LevelStar* levelStar(GameObject* parent) {
        LevelStar* s = starImage(parent)->gameObject()->AddComponent<LevelStar>();
        s->starTex = stars;
        return s;
    }
    // Assigns theImage by hand, as a scene would; in contrast to levelStar(), the component is not
    // left to find it.
    LevelStars* levelStars(GameObject* parent) {
        Image* image = starImage(parent);
        LevelStars* s = image->gameObject()->AddComponent<LevelStars>();
        s->theImage = image;
        s->starTex = stars;
        return s;
    }
    // Index of the star picture `image` shows: 0..3, or -1 for the scene's own picture.
    int shown(const Image* image) const {
        // Sprites are compared as shared pointers, so the image must hold the very same object and
        // not just an equal picture.
        for (int n = 0; n < 4; ++n)
            if (image->sprite == stars[size_t(n)])
                return n;
        // Without this check a wrong picture would also come back as -1 and pass for the scene's
        // own.
        EXPECT_EQ(image->sprite, scenePicture) << "an unknown picture";
        return -1;
    }
};

// The tested key is the prefix plus the button's number minus 2: one for counting from 0 and one
// for the level before. Button "6" of career therefore reads career_4, the result of level 5.
TEST(LevelLocks, ALevelOpensWhenTheLevelBeforeItHasAResult) {
    struct Case {
        const char* prefix;
        const char* buttonName;
        Prefs_ stored;
        bool open;
        const char* key;  // the key the lock tests
    };
    const std::vector<Case> cases = {
        {"p_", "1", {}, false, "p_-1"},  // index −1: a lock under level 1 never opens
        {"p_", "2", {}, false, "p_0"},   // fresh install
        {"p_", "2", {{"p_0", 2}}, true, "p_0"},
        {"p_", "3", {{"p_0", 3}}, false, "p_1"},                // only the level just before counts
        {"career_", "2", {{"p_0", 1}}, false, "career_0"},      // another mode's result opens nothing
        {"career_", "6", {{"career_4", 1}}, true, "career_4"},  // 2–4 may still be locked
        {"cp_", "3", {{"cp_1", 0}}, false, "cp_1"},             // a stored zero is no result
        {"lap_", "40", {{"lap_38", 1}}, true, "lap_38"},
        {"ramps_", "11", {{"ramps_9", -1}}, true, "ramps_9"},  // any non-zero value opens
    };
    for (const Case& c : cases) {
        SelectionFixture f;
        f.store(c.stored);
        GameObject* b = f.button(c.buttonName);
        Locks* l = f.lock(b, c.prefix);
        f.engine->frame();
        const std::string what = std::string(c.prefix) + " button " + c.buttonName;
        EXPECT_EQ(b->GetComponent<Button>()->interactable, c.open) << what;
        // Comparing the two truth values checks both directions: an open lock must be gone and a
        // closed one must still be there.
        EXPECT_EQ(f.engine->find(std::string(c.buttonName) + "/Lock") == nullptr, c.open)
            << what << ": an open lock's picture disappears";
        // An opened lock's object is destroyed, so l may be dereferenced only in the closed cases.
        if (!c.open) {
            EXPECT_EQ(l->lvl, c.key) << what;
            EXPECT_EQ(l->levelName, c.buttonName) << what;
            EXPECT_EQ(l->go.get(), b->GetComponent<Button>()) << what;
        }
    }
}

// With an empty store the locks of levels 2 to 40 find no result and close their buttons. Level 1
// stays playable because it has no lock; with one it would look for index -1 and never open.
TEST(LevelLocks, FreshInstallLocksEveryButtonWithALock) {
    SelectionFixture f;
    std::vector<GameObject*> buttons;
    for (int n = 1; n <= 40; ++n) {
        buttons.push_back(f.button(std::to_string(n)));
        if (n > 1)
            f.lock(buttons.back(), "p_");  // level 1 carries no lock
    }
    f.engine->frame();
    EXPECT_TRUE(buttons[0]->GetComponent<Button>()->interactable) << "level 1 is playable";
    // Buttons are stored from index 0, so the button of level n is at n - 1.
    for (int n = 2; n <= 40; ++n)
        EXPECT_FALSE(buttons[size_t(n - 1)]->GetComponent<Button>()->interactable) << "level " << n;
}

// The whole name must be a number that fits an int. "2a" and " 2" hold a digit but are refused,
// and "99999999999" is too large. In such cases the lock neither closes the button nor removes
// itself.
TEST(LevelLocks, ALockUnderAnUnnumberedParentChangesNothing) {
    for (const char* name : {"Back", "", "2a", " 2", "99999999999"}) {
        SelectionFixture f;
        GameObject* b = f.button(name);
        f.lock(b, "p_");
        f.engine->frame();
        EXPECT_TRUE(b->GetComponent<Button>()->interactable) << '"' << name << '"';
        // The lock is the button's one child, so a size of 1 means it was not destroyed.
        EXPECT_EQ(b->transform()->children().size(), 1u) << '"' << name << "\": the lock stays";
    }
}

TEST(LevelLocks, ALockedParentWithoutAButtonIsReportedAndNothingBreaks) {
    SelectionFixture f;
    // "4" is a valid number and nothing is stored, so the lock gets as far as closing a button and
    // finds none on its parent.
    GameObject* plain = GameObject::Create("4");
    Locks* l = f.lock(plain, "p_");
    f.engine->frame();
    EXPECT_EQ(l->go.get(), nullptr);
    EXPECT_TRUE(Log::contains("has no Button to lock", LogLevel::Error));
}

// LevelStar reads p_ plus the button's number minus 1, its own level: "40" reads p_39. A missing
// key counts as zero stars and shows picture 0, while a name that is no number or a count outside
// the list leaves the image as it was.
TEST(LevelStars, LevelStarShowsTheStoredStarsOfItsOwnLevel) {
    struct Case {
        const char* buttonName;
        Prefs_ stored;
        int picture;  // -1: the scene's own picture stays
    };
    const std::vector<Case> cases = {
        {"1", {{"p_0", 2}}, 2},  // finished level 1 with two stars
        {"2", {{"p_0", 2}}, 0},  // level 2 not finished yet
        {"3", {{"p_2", 3}}, 3},      {"40", {{"p_39", 1}}, 1},
        {"2", {{"career_1", 3}}, 0},  // stars are parking results only
        {"Back", {{"p_0", 3}}, -1},   // not a number: the picture stays
        {"5", {{"p_4", 7}}, -1},      // a value with no picture (damaged store) changes nothing
        {"5", {{"p_4", -1}}, -1},
    };
    for (const Case& c : cases) {
        SelectionFixture f;
        f.store(c.stored);
        LevelStar* s = f.levelStar(f.button(c.buttonName));
        f.engine->frame();
        EXPECT_EQ(f.shown(s->GetComponent<Image>()), c.picture) << "button " << c.buttonName;
        EXPECT_EQ(s->theImage.get(), s->GetComponent<Image>()) << "its own image, taken at start";
    }
}

TEST(LevelStars, APictureMissingForTheStoredCountIsReported) {
    {
        // The inner block ends this fixture before the next one is built, so the second check
        // starts from a cleared log.
        SelectionFixture f;
        f.store({{"p_4", 7}});
        f.levelStar(f.button("5"));
        f.engine->frame();
        EXPECT_TRUE(Log::contains("no star picture for 7 stars", LogLevel::Error));
    }
    SelectionFixture g;
    g.store({{"p_0", 3}});
    LevelStar* s = g.levelStar(g.button("1"));
    // Leaves the pictures for 0 to 2 stars, so the stored 3 is the first index past the end of the
    // list.
    s->starTex.resize(3);  // a list one short
    g.engine->frame();
    EXPECT_EQ(g.shown(s->GetComponent<Image>()), -1);
    EXPECT_TRUE(Log::contains("no star picture for 3 stars (starTex holds 3)", LogLevel::Error));
}

TEST(LevelStars, TheLatestResultReplacesEarlierStars) {
    SelectionFixture f;
    f.store({{"p_0", 3}});
    LevelStar* first = f.levelStar(f.button("1"));
    f.engine->frame();
    EXPECT_EQ(f.shown(first->GetComponent<Image>()), 3);

    // Replaying the level with a worse time stores 2; the selection scene is built anew.
    Prefs::SetInt("p_0", 2);
    // Loading an empty scene takes the old button and star away, so first must not be used from
    // here on.
    ASSERT_TRUE(f.engine->loadSceneFromJson({{"objects", nlohmann::json::array()}}, "selection.json"));
    LevelStar* again = f.levelStar(f.button("1"));
    f.engine->frame();
    EXPECT_EQ(f.shown(again->GetComponent<Image>()), 2);
}

TEST(LevelStars, StarsAreReadOnceWhenTheSceneStarts) {
    SelectionFixture f;
    LevelStar* s = f.levelStar(f.button("1"));
    f.engine->frame();
    Prefs::SetInt("p_0", 3);
    f.engine->runFrames(3);
    // The first frame found no p_0 and chose picture 0; the 3 stored afterwards is not picked up
    // by later frames.
    EXPECT_EQ(f.shown(s->GetComponent<Image>()), 0);
}

// LevelStars uses the parent's number as the index directly: "2" reads p_2. A name that cannot be
// parsed falls back to index 0 and leaves a message in the log, so "Stars" shows the result of
// p_0.
TEST(LevelStars, LevelStarsUsesTheParentsNumberWithoutShifting) {
    struct Case {
        const char* parentName;
        Prefs_ stored;
        int index;
        int picture;
        bool parseFailed;
    };
    const std::vector<Case> cases = {
        {"0", {{"p_0", 1}}, 0, 1, false},
        {"2", {{"p_1", 3}, {"p_2", 2}}, 2, 2, false},  // LevelStar under "2" would show p_1
        {"Stars", {{"p_0", 3}}, 0, 3, true},           // not a number: index 0
        {"7", {}, 7, 0, false},
    };
    for (const Case& c : cases) {
        SelectionFixture f;
        f.store(c.stored);
        LevelStars* s = f.levelStars(GameObject::Create(c.parentName));
        f.engine->frame();
        EXPECT_EQ(s->i, c.index) << c.parentName;
        EXPECT_EQ(s->lvl, "p_" + std::to_string(c.index)) << c.parentName;
        EXPECT_EQ(s->str_i, std::max(c.picture, 0)) << c.parentName;
        EXPECT_EQ(f.shown(s->theImage.get()), c.picture) << c.parentName;
        // Compared with the expected flag, so the message must appear for the bad name and must be
        // absent for the good ones.
        EXPECT_EQ(Log::contains("parsing failed"), c.parseFailed) << c.parentName;
    }
}

// Under the parent "2", LevelStar subtracts one and shows the single star of p_1, while LevelStars
// takes the number as it is and shows the three stars of p_2. Exchanging one component for the
// other in a scene shifts the stars by a level.
TEST(LevelStars, LevelStarAndLevelStarsDifferByOneForTheSameParent) {
    SelectionFixture f;
    f.store({{"p_1", 1}, {"p_2", 3}});
    GameObject* b = f.button("2");
    LevelStar* star = f.levelStar(b);
    LevelStars* stars = f.levelStars(b);
    f.engine->frame();
    EXPECT_EQ(star->lvl, "p_1");
    EXPECT_EQ(star->i, 1);
    EXPECT_EQ(f.shown(star->GetComponent<Image>()), 1);
    EXPECT_EQ(stars->lvl, "p_2");
    EXPECT_EQ(f.shown(stars->theImage.get()), 3);
}

TEST(LevelProgressScene, SceneFilesSetTheRegisteredFields) {
    SelectionFixture f;
    // Button "4" looks for lap_2, which this stores, and opens; button "5" looks for lap_3, finds
    // nothing and stays locked.
    Prefs::SetInt("lap_2", 1);
    nlohmann::json scene = {
        {"objects",
         nlohmann::json::array(
             {{{"name", "4"},
               {"components", {{{"type", "Button"}}}},
               {"children", {{{"name", "Lock"}, {"components", {{{"type", "Locks"}, {"str", "lap_"}}}}}}}},
              {{"name", "5"},
               {"components", {{{"type", "Button"}}}},
               {"children", {{{"name", "Lock"}, {"components", {{{"type", "Locks"}, {"str", "lap_"}}}}}}}},
              {{"name", "Level"}, {"components", {{{"type", "LevelMoney"}, {"levelMoney", 250}}}}},
              {{"name", "Plain"}, {"components", {{{"type", "LevelMoney"}}}}}})}};
    ASSERT_TRUE(f.engine->loadSceneFromJson(scene, "selection.json"));
    f.engine->frame();
    EXPECT_EQ(f.engine->find("4/Lock"), nullptr);
    EXPECT_TRUE(f.engine->find("4")->GetComponent<Button>()->interactable);
    // ASSERT stops the test if the lock is missing, which would mean that button "5" was opened.
    ASSERT_NE(f.engine->find("5/Lock"), nullptr);
    EXPECT_FALSE(f.engine->find("5")->GetComponent<Button>()->interactable);
    EXPECT_EQ(f.engine->find("Level")->GetComponent<LevelMoney>()->levelMoney, 250);
    EXPECT_EQ(f.engine->find("Plain")->GetComponent<LevelMoney>()->levelMoney, 100)
        << "a template that sets no reward pays the standard 100";
}

// Parsing accepts a leading minus but no plus, no spaces and no fraction. 2147483648 is one above
// the largest int and is refused.
TEST(LevelProgressKeys, NumbersAndKeys) {
    int n = 0;
    EXPECT_TRUE(parseLevelNumber("40", n));
    EXPECT_EQ(n, 40);
    EXPECT_TRUE(parseLevelNumber("-3", n));
    EXPECT_EQ(n, -3);
    for (const char* bad : {"", "+1", "1.0", "1 ", "x1", "2147483648"})
        EXPECT_FALSE(parseLevelNumber(bad, n)) << bad;
    // The last argument is added to the number, so 1 with -2 gives index -1.
    EXPECT_EQ(levelResultKey("p_", 1, -2), "p_-1");
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    // Adding -2 goes below the int range, so the sum has to be formed in a wider type.
    EXPECT_EQ(levelResultKey("career_", -2147483647 - 1, -2), "career_-2147483650") << "no overflow";
}

}  // namespace
}  // namespace oto
