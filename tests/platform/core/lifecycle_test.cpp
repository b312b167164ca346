// The order and rules of the engine's hooks, destroys and scene loads that the game relies on.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_components.h"

namespace oto::test {
namespace {

// These tests drive the engine by hand, one frame or scene load at a time, and read the order of
// hooks from a shared journal of entries such as "a.Awake". indexOf turns an entry into the
// position of its first occurrence, or -1 when it never happened, so order is checked by comparing
// positions and absence by comparing with -1. Most tests use the scene "First", where A and D are
// active and C sits under the inactive B. Refs held across frames show when objects and components
// are really gone.
int indexOf(const std::string& entry) {
    auto& j = journal();
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : int(it - j.begin());
}

TEST(Lifecycle, SceneLoadRunsCreationHooksInFileOrderBeforeAnyStart) {
    EngineFixture f;
    // The load runs Awake and OnEnable inside the call, so the journal is already filled before
    // any frame.
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    // Inactive B/C gets nothing yet; A and D awake and enable in file order.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "d.Awake", "d.OnEnable"}));
    f.engine.frame();
    // Start waits for the first frame, and by then the whole scene is enabled: d.OnEnable is at
    // position 3, so a.Start can come at 4 at the earliest.
    EXPECT_LT(indexOf("d.OnEnable"), indexOf("a.Start"));
    EXPECT_NE(indexOf("d.Start"), -1);
    EXPECT_EQ(indexOf("c.Awake"), -1);
}

TEST(Lifecycle, StartRunsBeforeTheFirstUpdateAndInactiveOrDisabledGetNoUpdate) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    auto* a = f.engine.find("A")->GetComponent<Recorder>();
    a->logUpdates = true;
    // The second argument lets find return inactive objects. Without it the result would be null
    // here, because B is inactive.
    auto* c = f.engine.find("B/C", true)->GetComponent<Recorder>();
    auto* d = f.engine.find("D")->GetComponent<Recorder>();
    // D was enabled by the load but has not started yet, so disabling it before the first frame
    // holds back Start as well as Update.
    d->setEnabled(false);
    f.engine.runFrames(3);
    EXPECT_LT(indexOf("a.Start"), indexOf("a.Update"));
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(c->updates, 0);
    EXPECT_EQ(d->updates, 0);
    EXPECT_EQ(indexOf("d.Start"), -1) << "a disabled component starts only once enabled";
    d->setEnabled(true);
    // One frame is enough for both the late Start and the first Update, so the count goes straight
    // to 1.
    f.engine.frame();
    EXPECT_NE(indexOf("d.Start"), -1);
    EXPECT_EQ(d->updates, 1);
}

// Creates one object from inside its own Update, so the test can see which hooks the newcomer gets
// in that same frame. The flag keeps later frames from spawning more.
class Spawner : public Component {
  public:
    Ref<Recorder> spawned;
    bool done = false;
    void Update() override {
        if (done)
            return;
        done = true;
        GameObject* go = GameObject::Create("late");
        auto* r = go->AddComponent<Recorder>();
        // AddComponent has already run Awake by now, so those entries carry the default label "r"
        // and only later ones say "late".
        r->label = "late";
        spawned = r;
        journal().push_back("spawned");
    }
};

TEST(Lifecycle, ObjectsCreatedDuringUpdateAwakeAtOnceAndStartNextFrame) {
    EngineFixture f;
    auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
    f.engine.frame();
    ASSERT_TRUE(s->spawned);
    EXPECT_EQ(s->spawned->updates, 0);
    // AddComponent on an active object runs Awake and OnEnable straight away.
    EXPECT_EQ(indexOf("r.Awake"), indexOf("spawned") - 2);  // its label is set after Awake
    EXPECT_EQ(indexOf("late.Start"), -1);
    f.engine.frame();
    EXPECT_NE(indexOf("late.Start"), -1);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST(Lifecycle, DeactivatingRunsOnDisableAndActivatingAwakesOnce) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    GameObject* b = f.engine.find("B", true);
    // Activating the parent reaches the child: C's component wakes and enables for the first time
    // here.
    b->SetActive(true);
    EXPECT_NE(indexOf("c.Awake"), -1);
    EXPECT_NE(indexOf("c.OnEnable"), -1);
    EXPECT_TRUE(f.engine.find("B/C")->activeInHierarchy());
    b->SetActive(false);
    EXPECT_NE(indexOf("c.OnDisable"), -1);
    EXPECT_FALSE(f.engine.find("B/C", true)->activeInHierarchy());
    EXPECT_EQ(f.engine.find("B/C"), nullptr) << "find skips inactive objects";
    b->SetActive(true);
    // The second activation enables again but must not repeat Awake, so the counts are 1 and 2.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c.Awake"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c.OnEnable"), 2);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadAsNone) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    GameObject* d = f.engine.find("D");
    Ref<GameObject> ref = d;
    // Refs to the components must empty together with the object, though only the object is passed
    // to Destroy.
    Ref<Recorder> rec = d->GetComponent<Recorder>();
    Ref<Linker> link = d->GetComponent<Linker>();
    Destroy(d);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    f.engine.frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rec);
    EXPECT_FALSE(link);
    EXPECT_EQ(ref, nullptr);
    Destroy(ref.get());  // destroying none is harmless
    // Another frame gives a wrongly queued destroy the chance to run, so the count below would
    // show it.
    f.engine.frame();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "d.OnDestroy"), 1);
    EXPECT_LT(indexOf("d.OnDisable"), indexOf("d.OnDestroy"));
}

TEST(Lifecycle, DestroyTwiceInOneFrameRunsOnDestroyOnce) {
    EngineFixture f;
    GameObject* go = GameObject::Create("x");
    go->AddComponent<Recorder>()->label = "x";
    Destroy(go);
    Destroy(go);
    // The component is requested on its own as well as through its object, and these overlapping
    // requests must still end in one OnDestroy.
    Destroy(go->GetComponent<Recorder>());
    f.engine.frame();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "x.OnDestroy"), 1);
}

TEST(Lifecycle, DestroyAfterDelayWaitsInGameTime) {
    EngineFixture f;
    Ref<GameObject> go = GameObject::Create("x");
    // At 60 frames a second 0.5 s is 30 frames. After 29 (0.483 s) the object must exist and after
    // 31 (0.517 s) it must not; the exact frame is left open.
    Destroy(go.get(), 0.5f);
    f.engine.runFrames(29);
    EXPECT_TRUE(go);
    f.engine.runFrames(2);
    EXPECT_FALSE(go);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    EngineFixture f;
    GameObject* go = GameObject::Create("x");
    Ref<Recorder> r = go->AddComponent<Recorder>();
    Destroy(r.get());
    f.engine.frame();
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);  // the transform
}

TEST(Scenes, LoadIsDeferredAndReplacesTheSceneButKeepsSurvivors) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    EXPECT_EQ(f.engine.activeScene().name, "First");
    EXPECT_EQ(f.engine.activeScene().buildIndex, 0);
    GameObject* keep = GameObject::Create("keeper");
    DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef = keep;
    Ref<GameObject> a = f.engine.find("A");
    int loadedEvents = 0;
    std::string loadedName;
    // Added after "First" was loaded, so the count of 1 below stands for "Second" alone.
    f.engine.addSceneLoadedListener([&](Scene& s) {
        ++loadedEvents;
        loadedName = s.name;
    });

    // This only requests the load; the next frame carries it out, so until then the old scene and
    // its objects remain usable.
    SceneManager::LoadScene(1);
    EXPECT_EQ(f.engine.activeScene().name, "First") << "nothing happens until the next frame";
    EXPECT_TRUE(a);
    f.engine.frame();
    EXPECT_EQ(f.engine.activeScene().name, "Second");
    EXPECT_EQ(f.engine.activeScene().buildIndex, 1);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(loadedName, "Second");
    EXPECT_FALSE(a);
    EXPECT_TRUE(keepRef);
    EXPECT_NE(f.engine.find("keeper"), nullptr);
    EXPECT_NE(indexOf("a.OnDestroy"), -1);

    SceneManager::LoadScene("First");
    f.engine.frame();
    EXPECT_EQ(f.engine.activeScene().name, "First");
    // The listener outlives the scene change and hears the second load too.
    EXPECT_EQ(loadedEvents, 2);
}

TEST(Scenes, UnknownSceneIsAnErrorAndTheCurrentSceneStays) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    // An unknown name and an unknown index both return false, and neither may tear down the scene
    // that is running.
    EXPECT_FALSE(f.engine.loadSceneNow("Nowhere"));
    EXPECT_FALSE(f.engine.loadSceneNow(9));
    EXPECT_EQ(f.engine.activeScene().name, "First");
    EXPECT_TRUE(Log::contains("Nowhere", LogLevel::Error));
}

TEST(Find, ByNameTagAndType) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("First"));
    EXPECT_EQ(GameObject::Find("A")->name, "A");
    // C exists, but its parent B is inactive, so a plain Find does not see it.
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player")->name, "A");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 1u);  // D; B and C are inactive
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    // Passing true adds the Recorder on the inactive C to those on A and D.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
    EXPECT_EQ(FindObjectOfType<Linker>()->gameObject()->name, "D");
    EXPECT_EQ(f.engine.find("B"), nullptr);
    EXPECT_NE(f.engine.find("B", true), nullptr);
}

}  // namespace
}  // namespace oto::test
