#pragma once
// The engine: scenes, the frame loop, time, routines, find, destroy and the systems (physics, input,
// UI, rendering, audio) that plug into the loop.
//
// One frame, in this order:
//   1. a scene load asked for during the previous frame happens (creation hooks, sceneLoaded)
//   2. time advances; fixed steps (0.02 s of game time each): FixedUpdate, then every system's
//      fixedStep (the physics step with its trigger and collision callbacks)
//   3. systems' processInput (touches, keys, the UI event system)
//   4. Start of components not yet started
//   5. Update
//   6. routines whose wait is over (next frame, seconds, wait-until)
//   7. LateUpdate
//   8. systems' render, then OnGUI
//   9. routines waiting for the end of the frame
//  10. deferred destroys
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs_store.h"

namespace oto {

// A piece of the platform that runs inside the frame loop (physics, input, UI events, rendering).
// Systems run in the order they were added; one added during a frame joins that frame's later phases.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void processInput() {}
    virtual void render() {}
    virtual void endFrame() {}
    virtual void sceneUnloading(Scene& /*scene*/) {}
    virtual void sceneLoaded(Scene& /*scene*/) {}
};

// What the runner's scripted `click`, `slider` and `text` events need from the UI module.
struct AutomationHooks {
    // Screen centre of a UI element in bottom-left pixels; nullopt when it is not a UI element.
    std::function<std::optional<Vector2>(GameObject&)> screenCenter;
    std::function<bool(GameObject&, float)> setSlider;
    std::function<bool(GameObject&, const std::string&)> typeText;
    // A script placed the object (`set`): physics puts its body there at rest.
    std::function<void(GameObject&)> placed;
};

struct BuildEntry {
    std::string name;
    std::string path;  // under assets/
};

struct EngineConfig {
    std::string assetsDir;  // empty: the compiled-in assets folder
    std::string dataDir;    // preferences and caches; empty: memory only
    double frameStep = 1.0 / 60.0;
    uint64_t seed = 0;
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::unique_ptr<PrefsStore> prefs;  // null: a store in dataDir, or in memory when dataDir is empty
    // Lean headless run (tests, bots, level checks): nothing is drawn or heard, so the work that only
    // feeds the picture or the sound (the chase camera, visible wheels, the parking sensor, the sound
    // mix, UI layout and button tints between taps) is skipped. The game's rules and physics run
    // exactly as in a normal run.
    bool lean = false;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get() {
        assert(s_current && "no engine");
        return *s_current;
    }
    static bool exists() { return s_current != nullptr; }

    // --- frame loop
    void frame(double unscaledDt);  // one frame
    void frame() { frame(m_config.frameStep); }
    void runFrames(int count);
    void runSeconds(double seconds);  // whole frames of frameStep until `seconds` of real time pass

    // --- scenes (a load happens at the start of the next frame and replaces the whole scene;
    // objects marked with DontDestroyOnLoad and all statics survive)
    void LoadScene(const std::string& nameOrPath);
    void LoadScene(int buildIndex);
    // Loads at once (before the first frame, and in tests). False (and an error line) on failure.
    bool loadSceneNow(const std::string& nameOrPath);
    bool loadSceneNow(int buildIndex);
    // Loads a scene from JSON already in memory (tests build scenes in code).
    bool loadSceneFromJson(const nlohmann::json& scene, const std::string& fileName);
    bool hasPendingLoad() const { return m_pendingLoad.has_value(); }
    Scene& activeScene();
    const std::vector<BuildEntry>& buildList() const { return m_buildList; }
    int buildIndexOf(const std::string& name) const;
    using SceneListener = std::function<void(Scene&)>;
    int addSceneLoadedListener(SceneListener fn);
    void removeSceneLoadedListener(int id);

    // --- objects
    GameObject* createObject(const std::string& name);
    void destroy(GameObject* object, float delaySeconds = 0);
    void destroy(Component* component, float delaySeconds = 0);
    void destroyImmediate(GameObject* object);
    void dontDestroyOnLoad(GameObject* object);
    GameObject* instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
    GameObject* instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent);

    // Every live object (active scene, then the survivors) in hierarchy order.
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true);
    GameObject* find(const std::string& nameOrPath, bool includeInactive = false);
    template <class T>
    T* findObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        forEachObjectUntil([&](GameObject& go) {
            if (!includeInactive && !go.activeInHierarchy())
                return false;
            found = go.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        forEachObject([&](GameObject& go) {
            if (!includeInactive && !go.activeInHierarchy())
                return;
            for (T* c : go.GetComponents<T>())
                out.push_back(c);
        });
        return out;
    }

    // --- systems and services
    template <class T>
    T* addSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        m_systems.push_back(std::move(system));
        m_systemsStamp = nextSystemsStamp();
        return raw;
    }
    // The first system of type T, or nullptr. Game code asks every frame (the input, the UI), so the
    // answer is kept per type until the set of systems changes.
    template <class T>
    T* system() const {
        struct Cached {
            uint64_t stamp = 0;
            T* system = nullptr;
        };
        static thread_local Cached cached;
        if (cached.stamp == m_systemsStamp)
            return cached.system;
        T* found = nullptr;
        for (const auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        cached = {m_systemsStamp, found};
        return found;
    }
    // The system of type T that the platform's getters (inputSystem(), tweenSystem(), …) hand out.
    // Systems are installed once, in frame order, by installEngineSystems(); asking for one that
    // was never installed is a programmer error: an error line naming it, an assertion, and (with
    // assertions off) the system is added late so the program carries on.
    template <class T>
    T& requiredSystem(const char* typeName) {
        if (T* s = system<T>())
            return *s;
        missingSystem(typeName);
        return *addSystem(std::make_unique<T>());
    }
    // Every system in the order the frame runs them.
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return m_systems; }
    PrefsStore& prefs() { return *m_prefs; }
    TimeState& timeState() { return m_time; }
    RandomGenerator& random() { return m_random; }
    const EngineConfig& config() const { return m_config; }
    bool lean() const { return m_config.lean; }
    const std::string& assetsDir() const { return m_assetsDir; }
    std::string assetPath(const std::string& relative) const;
    AutomationHooks& automation() { return m_automation; }
    void broadcastApplicationPause(bool paused);
    void setScreenSize(int width, int height);
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

    // --- routines (used by Component)
    RoutineId startRoutine(Component& owner, Coroutine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(Component& owner);
    size_t runningRoutineCount() const;

    // Where a root object stands among its scene's roots (draw order of root canvases).
    int rootIndex(const GameObject& object) const;

  public:
    struct Routine;  // a running routine (public so the awaitables can reach the current one)

  private:
    // The object model (GameObject, Component, Transform), the loader and the prefab cache drive
    // the engine's lists through these; game code goes through those classes.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneLoader;
    friend struct SceneLoaderAccess;
    friend class Resources;
    void reparent(GameObject& child, GameObject* newParent);
    void setRootIndex(GameObject& object, int index);
    GameObject* newObject(const std::string& name, Scene* scene);  // no hooks yet
    void componentAdded(Component& c);
    void setActive(GameObject& object, bool active);
    void setEnabled(Component& c, bool enabled);
    void runCreationHooks(GameObject& root);
    void runCreationHooks(const std::vector<GameObject*>& roots);
    Scene& templates();

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double atTime;
    };

    void applyPendingLoad();
    bool loadSceneFile(const std::string& path, const std::string& name, int buildIndex);
    bool replaceScene(const nlohmann::json& json, const std::string& file, const std::string& name,
                      int buildIndex);
    void unloadActiveScene();
    std::optional<BuildEntry> resolveScene(const std::string& nameOrPath, int* buildIndex) const;
    void loadBuildList();

    static void missingSystem(const char* typeName);

    // frame loop (engine.cpp)
    void runFixedSteps();
    void runStarts();
    // Calls `hook` on every started, enabled component of an active object, in creation order.
    template <class Call>
    void forEachRunning(int hook, Call call);  // hook: 0 FixedUpdate, 1 Update, 2 LateUpdate, 3 OnGUI

    // routines (engine_routines.cpp)
    void resumeRoutines(bool endOfFrame);

    // object lifecycle (engine_objects.cpp)
    // Awake (once), then OnEnable when the component is enabled on an active object.
    static void wake(Component& c);
    // OnDisable when OnEnable was the last of the two it got.
    static void notifyDisabled(Component& c);
    // The end of a component: marked, disabled, its routines stopped, OnDestroy when it woke.
    void runComponentDestroyHooks(Component& c);
    void processDestroys();
    void destroyNow(GameObject& object);
    void runDestroyHooks(GameObject& object);
    void detachFromParent(GameObject& object);
    std::unique_ptr<GameObject> removeFromScene(GameObject& object);
    void addToScene(std::unique_ptr<GameObject> object, Scene* scene);
    void moveSubtree(GameObject& root, Scene* scene);
    void forgetBehaviour(Component& c);
    void destroyComponentNow(Component& c);
    void propagateActive(GameObject& object, bool parentActive);
    void compactBehaviours();
    void forEachObjectUntil(const std::function<bool(GameObject&)>& fn);
    // The object tree must hold still while it is walked (find, forEachObject): a walk counts
    // here and the tree's changes assert that no walk is under way.
    int m_treeWalks = 0;

    EngineConfig m_config;
    std::string m_assetsDir;
    std::unique_ptr<PrefsStore> m_prefs;
    TimeState m_time;
    RandomGenerator m_random;
    AutomationHooks m_automation;
    int m_screenWidth, m_screenHeight;

    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;  // DontDestroyOnLoad objects
    std::unique_ptr<Scene> m_templates;   // loaded prefabs: never awake, never found
    std::vector<BuildEntry> m_buildList;
    struct PendingLoad {
        std::string nameOrPath;
        int buildIndex;
    };
    std::optional<PendingLoad> m_pendingLoad;
    std::vector<std::pair<int, SceneListener>> m_sceneListeners;
    int m_nextListenerId = 1;

    std::vector<Component*> m_behaviours;  // update order: creation order; null where destroyed
    std::vector<Ref<Component>> m_pendingStart;
    bool m_behavioursDirty = false;
    // Something may have become ready to start (added, enabled, activated): only then is the
    // pending-start list looked through again.
    bool m_startsPending = false;
    // Per hook (FixedUpdate, Update, LateUpdate, OnGUI), the started behaviours that override it, in
    // update order; null where destroyed. Built from m_behaviours once; after that behaviours that
    // started since are merged in by their place and the ones destroyed or found not to override
    // the hook are dropped, which keeps the order a rebuild would give without going through the
    // thousands of behaviours that never start.
    std::vector<Component*> m_hookLists[4];
    bool m_hookListsDirty = true;           // build from scratch
    bool m_hookListsPrune = false;          // drop nulls and behaviours that do not override the hook
    std::vector<Component*> m_hookJoiners;  // started since the lists were last brought up to date
    void ensureHookLists();
    void mergeHookLists();
    std::vector<std::unique_ptr<Routine>> m_routines;
    RoutineId m_nextRoutineId = 1;
    std::vector<PendingDestroy> m_destroyQueue;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    // Changes with every change of m_systems, unique across engines (a new engine may sit at the
    // address of an old one), so the per-type lookups of system() know when to look again.
    static uint64_t nextSystemsStamp();
    uint64_t m_systemsStamp = nextSystemsStamp();
    static inline Engine* s_current = nullptr;  // the one engine there is at a time
};

// --- the static facades game code calls

inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return original ? Engine::get().instantiate(*original, parent, worldPositionStays) : nullptr;
}
inline GameObject* Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return original ? Engine::get().instantiate(*original, position, rotation, parent) : nullptr;
}
inline void Destroy(GameObject* object, float delaySeconds = 0) {
    Engine::get().destroy(object, delaySeconds);
}
inline void Destroy(Component* component, float delaySeconds = 0) {
    Engine::get().destroy(component, delaySeconds);
}
inline void DestroyImmediate(GameObject* object) {
    Engine::get().destroyImmediate(object);
}
inline void DontDestroyOnLoad(GameObject* object) {
    Engine::get().dontDestroyOnLoad(object);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::get().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::get().findObjectsOfType<T>(includeInactive);
}

struct SceneManager {
    static void LoadScene(const std::string& name) { Engine::get().LoadScene(name); }
    static void LoadScene(int buildIndex) { Engine::get().LoadScene(buildIndex); }
    static Scene& GetActiveScene() { return Engine::get().activeScene(); }
    static int sceneCountInBuildSettings() { return int(Engine::get().buildList().size()); }
};

struct Screen {
    static int width() { return Engine::get().screenWidth(); }
    static int height() { return Engine::get().screenHeight(); }
};

}  // namespace oto
