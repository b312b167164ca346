#include "platform/core/engine.h"
#include <atomic>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"

#ifndef OTOPARK_DEFAULT_ASSETS_DIR
#define OTOPARK_DEFAULT_ASSETS_DIR "assets"
#endif

namespace oto {

namespace {
Engine* g_engine = nullptr;
}

struct Engine::Routine {
    RoutineId id = 0;
    Ref<Component> owner;
    Coroutine::Handle root;
    std::coroutine_handle<> resumeAt;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    int64_t stampFrame = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    ~Routine() {
        if (root)
            root.destroy();  // also destroys the inner routines it awaits
    }
};

namespace {
// The routine being resumed now, so an awaitable knows whose wait it sets.
Engine::Routine* g_currentRoutine = nullptr;
}  // namespace

// --- coroutine plumbing

void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::error("a routine stopped on an exception");
    }
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (h.promise().continuation)
        return h.promise().continuation;
    return std::noop_coroutine();
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (m_handle)
            m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (m_handle)
        m_handle.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    m_handle.promise().continuation = awaiting;
    return m_handle;  // run the inner routine now; it hands control back when it ends
}

constexpr double kWaitSlack = 1e-6;  // seconds

void setCurrentWait(std::coroutine_handle<> resumeAt, WaitKind kind, double until,
                    std::function<bool()> predicate) {
    Engine::Routine* r = g_currentRoutine;
    assert(r && "co_await outside a routine started with StartCoroutine");
    if (!r)
        return;
    r->resumeAt = resumeAt;
    r->wait = kind;
    r->until = until;
    r->predicate = std::move(predicate);
    r->stampFrame = Engine::get().timeState().frameCount;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) {
    setCurrentWait(h, WaitKind::GameTime, Engine::get().timeState().time + double(seconds), {});
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) {
    setCurrentWait(h, WaitKind::RealTime, Engine::get().timeState().unscaledTime + double(seconds), {});
}

// --- construction

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)),
      m_random(m_config.seed),
      m_screenWidth(m_config.screenWidth),
      m_screenHeight(m_config.screenHeight) {
    assert(!g_engine && "one engine at a time");
    g_engine = this;
    registerCoreTypes();
    Resources::clearCache();
    m_assetsDir = m_config.assetsDir.empty() ? OTOPARK_DEFAULT_ASSETS_DIR : m_config.assetsDir;
    if (m_config.prefs)
        m_prefs = std::move(m_config.prefs);
    else if (!m_config.dataDir.empty())
        m_prefs = openSqlitePrefsStore(m_config.dataDir);
    else
        m_prefs = makeMemoryPrefsStore();
    m_active = std::make_unique<Scene>();
    m_active->name = "Untitled";
    m_persistent = std::make_unique<Scene>();
    m_persistent->name = "DontDestroyOnLoad";
    m_templates = std::make_unique<Scene>();
    m_templates->name = "Templates";
    loadBuildList();
}

Engine::~Engine() {
    // Game objects first (their hooks may still ask for the engine), then the systems.
    for (Scene* s : {m_active.get(), m_persistent.get(), m_templates.get()}) {
        std::vector<GameObject*> roots = s->m_roots;
        for (GameObject* go : roots)
            destroyNow(*go);
    }
    m_routines.clear();
    m_systemsStamp = nextSystemsStamp();  // no cached system outlives its engine
    m_systems.clear();
    m_systemsStamp = nextSystemsStamp();
    g_engine = nullptr;
}

uint64_t Engine::nextSystemsStamp() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

Engine& Engine::get() {
    assert(g_engine && "no engine");
    return *g_engine;
}

bool Engine::exists() {
    return g_engine != nullptr;
}

std::string Engine::assetPath(const std::string& relative) const {
    if (!relative.empty() && relative[0] == '/')
        return relative;
    return m_assetsDir + "/" + relative;
}

void Engine::loadBuildList() {
    std::ifstream in(assetPath("build.json"));
    if (!in)
        return;  // a test engine without assets
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::error("content error in build.json: expected {\"scenes\": [{\"name\": …, \"path\": …}, …]}");
        return;
    }
    for (const Json& e : j["scenes"]) {
        if (!e.is_object() || !e.value("name", Json()).is_string() || !e.value("path", Json()).is_string()) {
            Log::error("content error in build.json: every scene needs a \"name\" and a \"path\"");
            m_buildList.clear();
            return;
        }
        m_buildList.push_back({e["name"].get<std::string>(), e["path"].get<std::string>()});
    }
}

int Engine::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i].name == name)
            return int(i);
    return -1;
}

// --- frame loop

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i)
        frame();
}

void Engine::runSeconds(double seconds) {
    int frames = int(std::ceil(seconds / m_config.frameStep - 1e-9));
    runFrames(frames);
}

void Engine::frame(double unscaledDt) {
    applyPendingLoad();

    TimeState& t = m_time;
    t.frameCount++;
    t.unscaledDeltaTime = float(unscaledDt);
    t.unscaledTime += unscaledDt;
    double dt = std::min(unscaledDt, double(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = float(dt);
    t.time += dt;
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->beginFrame();

    t.fixedAccumulator += dt;
    runFixedSteps();

    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->processInput();
    runStarts();

    for (size_t i = 0, n = m_behaviours.size(); i < n; ++i) {
        Component* c = m_behaviours[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy)
            c->Update();
    }
    resumeRoutines(false);
    for (size_t i = 0, n = m_behaviours.size(); i < n; ++i) {
        Component* c = m_behaviours[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy)
            c->LateUpdate();
    }
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->render();
    for (size_t i = 0, n = m_behaviours.size(); i < n; ++i) {
        Component* c = m_behaviours[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy)
            c->OnGUI();
    }
    resumeRoutines(true);
    processDestroys();
    compactBehaviours();
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->endFrame();
}

void Engine::runFixedSteps() {
    TimeState& t = m_time;
    const double step = t.fixedDeltaTime;
    // A little slack so 0.02 of accumulated float steps is not lost to rounding.
    while (t.fixedAccumulator + 1e-9 >= step) {
        t.fixedAccumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        for (size_t i = 0, n = m_behaviours.size(); i < n; ++i) {
            Component* c = m_behaviours[i];
            if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy)
                c->FixedUpdate();
        }
        for (size_t i = 0; i < m_systems.size(); ++i)
            m_systems[i]->fixedStep(float(step));
        t.inFixedStep = false;
    }
}

void Engine::runStarts() {
    if (m_pendingStart.empty())
        return;
    std::vector<Ref<Component>> pending;
    pending.swap(m_pendingStart);
    for (Ref<Component>& ref : pending) {
        Component* c = ref.get();
        if (!c || c->m_started || c->m_destroying)
            continue;
        if (c->m_enabled && c->m_awoken && c->m_gameObject->m_activeInHierarchy) {
            c->m_started = true;
            c->Start();
        } else {
            m_pendingStart.push_back(ref);  // starts once it is enabled and active
        }
    }
}

// --- routines

RoutineId Engine::startRoutine(Component& owner, Coroutine routine) {
    if (routine.done())
        return 0;
    if (!owner.m_gameObject->m_activeInHierarchy || owner.m_destroying) {
        Log::warning("a routine cannot start on " + owner.m_gameObject->name + ": the object is inactive");
        return 0;
    }
    auto r = std::make_unique<Routine>();
    r->id = m_nextRoutineId++;
    r->owner = &owner;
    r->root = routine.release();
    r->resumeAt = r->root;
    Routine* raw = r.get();
    m_routines.push_back(std::move(r));
    Routine* saved = g_currentRoutine;
    g_currentRoutine = raw;
    raw->running = true;
    raw->wait = WaitKind::None;
    raw->resumeAt.resume();
    raw->running = false;
    g_currentRoutine = saved;
    if (raw->root.done() || raw->stopRequested)
        raw->finished = true;
    return raw->id;
}

void Engine::stopRoutine(RoutineId id) {
    for (auto& r : m_routines)
        if (r->id == id) {
            if (r->running)
                r->stopRequested = true;
            else
                r->finished = true;
        }
}

void Engine::stopRoutines(Component& owner) {
    for (auto& r : m_routines)
        if (r->owner.get() == &owner || !r->owner) {
            if (r->running)
                r->stopRequested = true;
            else
                r->finished = true;
        }
}

size_t Engine::runningRoutineCount() const {
    size_t n = 0;
    for (const auto& r : m_routines)
        if (!r->finished)
            ++n;
    return n;
}

void Engine::resumeRoutines(bool endOfFrame) {
    const TimeState& t = m_time;
    for (size_t i = 0, n = m_routines.size(); i < n; ++i) {
        Routine* r = m_routines[i].get();
        if (r->finished || r->running)
            continue;
        bool ready = false;
        if (endOfFrame) {
            ready = r->wait == WaitKind::EndOfFrame;
        } else if (r->stampFrame < t.frameCount) {
            switch (r->wait) {
                case WaitKind::None:
                case WaitKind::Frame:
                    ready = true;
                    break;
                // A microsecond of slack: frame steps summed in binary fall just short of round
                // times (24 frames of 1/60 s), which would hold a 0.4 s wait one frame too long.
                case WaitKind::GameTime:
                    ready = t.time + kWaitSlack >= r->until;
                    break;
                case WaitKind::RealTime:
                    ready = t.unscaledTime + kWaitSlack >= r->until;
                    break;
                case WaitKind::Until:
                    ready = r->predicate && r->predicate();
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (!ready)
            continue;
        Component* owner = r->owner.get();
        if (!owner) {
            r->finished = true;
            continue;
        }
        Routine* saved = g_currentRoutine;
        g_currentRoutine = r;
        r->running = true;
        r->wait = WaitKind::None;
        r->resumeAt.resume();
        r->running = false;
        g_currentRoutine = saved;
        if (r->root.done() || r->stopRequested)
            r->finished = true;
        r = nullptr;  // m_routines may have grown: do not touch r after resuming
    }
    std::erase_if(m_routines, [](const std::unique_ptr<Routine>& r) { return r->finished; });
}

// --- scenes

std::optional<BuildEntry> Engine::resolveScene(const std::string& nameOrPath, int* buildIndex) const {
    int idx = buildIndexOf(nameOrPath);
    if (idx >= 0) {
        *buildIndex = idx;
        return m_buildList[size_t(idx)];
    }
    for (size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i].path == nameOrPath) {
            *buildIndex = int(i);
            return m_buildList[i];
        }
    *buildIndex = -1;
    std::string path = nameOrPath;
    if (path.find('/') == std::string::npos)
        path = "scenes/" + path;
    if (path.size() < 5 || path.substr(path.size() - 5) != ".json")
        path += ".json";
    if (!std::filesystem::exists(assetPath(path)))
        return std::nullopt;
    std::string name = std::filesystem::path(path).stem().string();
    return BuildEntry{name, path};
}

void Engine::LoadScene(const std::string& nameOrPath) {
    m_pendingLoad = PendingLoad{nameOrPath, -1};
}

void Engine::LoadScene(int buildIndex) {
    m_pendingLoad = PendingLoad{"", buildIndex};
}

void Engine::applyPendingLoad() {
    if (!m_pendingLoad)
        return;
    PendingLoad p = *m_pendingLoad;
    m_pendingLoad.reset();
    if (p.nameOrPath.empty())
        loadSceneNow(p.buildIndex);
    else
        loadSceneNow(p.nameOrPath);
}

bool Engine::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(m_buildList.size())) {
        Log::error("scene " + std::to_string(buildIndex) + " is not in the build list (" +
                   std::to_string(m_buildList.size()) + " scenes)");
        return false;
    }
    const BuildEntry& e = m_buildList[size_t(buildIndex)];
    return loadSceneFile(e.path, e.name, buildIndex);
}

bool Engine::loadSceneNow(const std::string& nameOrPath) {
    int idx = -1;
    std::optional<BuildEntry> e = resolveScene(nameOrPath, &idx);
    if (!e) {
        Log::error("scene \"" + nameOrPath + "\" is neither in the build list nor a file under scenes/");
        return false;
    }
    return loadSceneFile(e->path, e->name, idx);
}

bool Engine::loadSceneFile(const std::string& path, const std::string& name, int buildIndex) {
    try {
        const Json& j = SceneLoader::readAssetJson(*this, path);
        return replaceScene(j, path, name, buildIndex);
    } catch (const ContentError& e) {
        Log::error(e.what());
        return false;
    }
}

bool Engine::loadSceneFromJson(const Json& json, const std::string& fileName) {
    std::string name = json.is_object() && json.contains("name") && json["name"].is_string()
                           ? json["name"].get<std::string>()
                           : std::filesystem::path(fileName).stem().string();
    try {
        return replaceScene(json, fileName, name, buildIndexOf(name));
    } catch (const ContentError& e) {
        Log::error(e.what());
        return false;
    }
}

bool Engine::replaceScene(const Json& json, const std::string& file, const std::string& name,
                          int buildIndex) {
    if (!json.is_object() || !json.contains("objects"))
        throw ContentError(file, "", "a scene file is {\"name\": …, \"objects\": [ … ]}");
    if (std::string why; json.contains("settings") && SceneLoader::settingsCheck &&
                         !SceneLoader::settingsCheck(json["settings"], why))
        throw ContentError(file, "/settings", why);
    unloadActiveScene();
    m_active = std::make_unique<Scene>();
    m_active->name = name;
    m_active->buildIndex = buildIndex;
    m_active->path = file;
    if (json.contains("settings"))
        m_active->settings = json["settings"];
    std::vector<GameObject*> roots;
    try {
        roots = SceneLoader::load(*this, json["objects"], file, m_active.get(), nullptr);
    } catch (const ContentError& e) {
        Log::error(e.what());
        return false;  // the failed scene stays empty rather than half-built
    }
    runCreationHooks(roots);
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->sceneLoaded(*m_active);
    auto listeners = m_sceneListeners;  // a listener may remove itself
    for (auto& [id, fn] : listeners)
        fn(*m_active);
    return true;
}

void Engine::unloadActiveScene() {
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->sceneUnloading(*m_active);
    // Every hook first, then the whole scene goes at once (cheaper than one object at a time).
    std::vector<GameObject*> roots = m_active->m_roots;
    for (GameObject* go : roots)
        runDestroyHooks(*go);
    for (auto& go : m_active->m_objects)
        for (auto& c : go->m_components)
            forgetBehaviour(*c);
    m_active->m_roots.clear();
    m_active->m_objects.clear();
    // Queued destroys of the old scene's objects are moot now; survivors' entries stay.
    compactBehaviours();
}

int Engine::addSceneLoadedListener(SceneListener fn) {
    int id = m_nextListenerId++;
    m_sceneListeners.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeSceneLoadedListener(int id) {
    std::erase_if(m_sceneListeners, [id](const auto& p) { return p.first == id; });
}

// --- objects

GameObject* Engine::newObject(const std::string& name, Scene* scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = name;
    auto t = std::make_unique<Transform>();
    t->m_gameObject = go;
    go->m_transform = t.get();
    go->m_components.push_back(std::move(t));
    addToScene(std::move(owned), scene);
    scene->m_roots.push_back(go);
    return go;
}

GameObject* Engine::createObject(const std::string& name) {
    GameObject* go = newObject(name, m_active.get());
    go->m_activeInHierarchy = true;
    return go;
}

GameObject* GameObject::Create(const std::string& name) {
    return Engine::get().createObject(name);
}

void Engine::componentAdded(Component& c) {
    GameObject* go = c.m_gameObject;
    if (c.isTransform() || go->m_scene == m_templates.get())
        return;
    c.m_slot = m_behaviours.size();
    m_behaviours.push_back(&c);
    m_pendingStart.push_back(&c);
    if (go->m_activeInHierarchy) {
        c.m_awoken = true;
        c.Awake();
        if (c.m_enabled && !c.m_destroying && go->m_activeInHierarchy) {
            c.m_enableNotified = true;
            c.OnEnable();
        }
    }
}

void Engine::reparent(GameObject& child, GameObject* newParent) {
    Transform* t = child.m_transform;
    if (t->m_parent) {
        auto& siblings = t->m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), t));
    } else {
        auto& roots = child.m_scene->m_roots;
        auto it = std::find(roots.begin(), roots.end(), &child);
        if (it != roots.end())
            roots.erase(it);
    }
    t->m_parent = newParent ? newParent->m_transform : nullptr;
    if (newParent) {
        newParent->m_transform->m_children.push_back(t);
        if (newParent->m_scene != child.m_scene) {
            // Moving under an object of another scene moves the whole subtree there.
            std::function<void(GameObject&)> move = [&](GameObject& g) {
                addToScene(removeFromScene(g), newParent->m_scene);
                for (Transform* c : g.m_transform->m_children)
                    move(*c->gameObject());
            };
            move(child);
        }
    } else {
        child.m_scene->m_roots.push_back(&child);
    }
    // Activity follows the new parent (only for objects already running their hooks).
    if (child.m_scene != m_templates.get() &&
        (child.m_activeInHierarchy || newParent == nullptr || newParent->m_activeInHierarchy))
        propagateActive(child, newParent ? newParent->m_activeInHierarchy : true);
}

int Engine::rootIndex(const GameObject& object) const {
    const auto& roots = object.m_scene->m_roots;
    return int(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void Engine::setRootIndex(GameObject& object, int index) {
    auto& roots = object.m_scene->m_roots;
    roots.erase(std::find(roots.begin(), roots.end(), &object));
    index = std::clamp(index, 0, int(roots.size()));
    roots.insert(roots.begin() + index, &object);
}

void Engine::runCreationHooks(GameObject& root) {
    runCreationHooks(std::vector<GameObject*>{&root});
}

// New objects are all marked active first, then their hooks run in file order, so an Awake can
// already find an object that comes later in the file.
void Engine::runCreationHooks(const std::vector<GameObject*>& roots) {
    std::function<void(GameObject&, bool)> mark = [&](GameObject& go, bool parentActive) {
        go.m_activeInHierarchy = parentActive && go.m_activeSelf && !go.m_destroying;
        for (Transform* c : go.m_transform->m_children)
            mark(*c->gameObject(), go.m_activeInHierarchy);
    };
    for (GameObject* go : roots) {
        Transform* p = go->m_transform->m_parent;
        mark(*go, p ? p->gameObject()->m_activeInHierarchy : true);
    }
    std::function<void(GameObject&)> hooks = [&](GameObject& go) {
        if (!go.m_activeInHierarchy)
            return;
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component* c = go.m_components[i].get();
            if (c->isTransform() || c->m_destroying || !go.m_activeInHierarchy)
                continue;
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            if (c->m_enabled && !c->m_enableNotified && go.m_activeInHierarchy && !c->m_destroying) {
                c->m_enableNotified = true;
                c->OnEnable();
            }
        }
        std::vector<Transform*> children = go.m_transform->m_children;  // hooks may reparent
        for (Transform* child : children)
            hooks(*child->gameObject());
    };
    for (GameObject* go : roots)
        hooks(*go);
}

// Brings every object of the subtree to its right activity, running the hooks on the way:
// Awake (first time active) and OnEnable on the way up, OnDisable (and routines stopped) on the way down.
void Engine::propagateActive(GameObject& go, bool parentActive) {
    bool now = parentActive && go.m_activeSelf && !go.m_destroying;
    bool was = go.m_activeInHierarchy;
    go.m_activeInHierarchy = now;
    if (now) {
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component* c = go.m_components[i].get();
            if (c->isTransform() || c->m_destroying)
                continue;
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            if (c->m_enabled && !c->m_enableNotified && go.m_activeInHierarchy) {
                c->m_enableNotified = true;
                c->OnEnable();
            }
        }
    } else if (was) {
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component* c = go.m_components[i].get();
            if (c->isTransform())
                continue;
            if (c->m_enableNotified) {
                c->m_enableNotified = false;
                c->OnDisable();
            }
            stopRoutines(*c);
        }
    }
    std::vector<Transform*> children = go.m_transform->m_children;  // hooks may reparent
    for (Transform* child : children)
        propagateActive(*child->gameObject(), go.m_activeInHierarchy);
}

void Engine::setActive(GameObject& go, bool active) {
    if (go.m_activeSelf == active)
        return;
    go.m_activeSelf = active;
    if (go.m_scene == m_templates.get())
        return;
    Transform* p = go.m_transform->m_parent;
    propagateActive(go, p ? p->gameObject()->m_activeInHierarchy : true);
}

void Engine::setEnabled(Component& c, bool enabled) {
    if (c.m_enabled == enabled)
        return;
    c.m_enabled = enabled;
    GameObject* go = c.m_gameObject;
    if (c.isTransform() || !go || go->m_scene == m_templates.get() || !c.m_awoken)
        return;
    if (enabled && go->m_activeInHierarchy && !c.m_enableNotified) {
        c.m_enableNotified = true;
        c.OnEnable();
    } else if (!enabled && c.m_enableNotified) {
        c.m_enableNotified = false;
        c.OnDisable();
    }
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    GameObject* root = object->m_transform->root()->gameObject();
    if (root->m_scene == m_persistent.get() || root->m_scene == m_templates.get())
        return;
    Scene* from = root->m_scene;
    std::function<void(GameObject&)> move = [&](GameObject& g) {
        addToScene(removeFromScene(g), m_persistent.get());
        for (Transform* c : g.m_transform->m_children)
            move(*c->gameObject());
    };
    move(*root);
    auto& roots = from->m_roots;
    roots.erase(std::find(roots.begin(), roots.end(), root));
    m_persistent->m_roots.push_back(root);
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Json j = SceneLoader::saveForClone(original);
    j["name"] = original.name + "(Clone)";
    if (!parent || worldPositionStays) {
        // The copy starts at the original's world pose.
        Transform* t = original.transform();
        Vector3 pos = t->position();
        Vector3 euler = t->eulerAngles();
        if (parent) {
            pos = parent->InverseTransformPoint(pos);
            euler = Quat::EulerAngles(Quat::Inverse(parent->rotation()) * t->rotation());
        }
        j["transform"]["position"] = Json::array({pos.x, pos.y, pos.z});
        j["transform"]["rotation"] = Json::array({euler.x, euler.y, euler.z});
    }
    std::vector<GameObject*> roots;
    try {
        Scene* scene = parent ? parent->gameObject()->m_scene : m_active.get();
        roots = SceneLoader::load(*this, Json::array({j}), "clone of " + original.name, scene, parent);
    } catch (const ContentError& e) {
        Log::error(e.what());
        return nullptr;
    }
    runCreationHooks(*roots[0]);
    return roots[0];
}

GameObject* Engine::instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    GameObject* go = instantiate(original, parent, false);
    if (go)
        go->transform()->setPositionAndRotation(position, rotation);
    return go;
}

void Engine::destroy(GameObject* object, float delaySeconds) {
    if (!object)
        return;
    m_destroyQueue.push_back({object, nullptr, m_time.time + std::max(0.0f, delaySeconds)});
}

void Engine::destroy(Component* component, float delaySeconds) {
    if (!component)
        return;
    if (component->isTransform()) {
        Log::error("a Transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    m_destroyQueue.push_back({nullptr, component, m_time.time + std::max(0.0f, delaySeconds)});
}

void Engine::destroyImmediate(GameObject* object) {
    if (object)
        destroyNow(*object);
}

void Engine::processDestroys() {
    if (m_destroyQueue.empty())
        return;
    std::vector<PendingDestroy> queue;
    queue.swap(m_destroyQueue);
    for (PendingDestroy& d : queue) {
        if (d.atTime > m_time.time) {
            m_destroyQueue.push_back(d);
            continue;
        }
        if (GameObject* go = d.object.get())
            destroyNow(*go);
        else if (Component* c = d.component.get())
            destroyComponentNow(*c);
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.m_destroying)
        return;
    c.m_destroying = true;
    if (c.m_enableNotified) {
        c.m_enableNotified = false;
        c.OnDisable();
    }
    stopRoutines(c);
    if (c.m_awoken)
        c.OnDestroy();
    GameObject* go = c.m_gameObject;
    auto& list = go->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    forgetBehaviour(c);
    list.erase(it);  // deletes the component; Refs to it read as none from now on
}

void Engine::runDestroyHooks(GameObject& go) {
    if (go.m_destroying)
        return;
    go.m_destroying = true;
    std::vector<Transform*> children = go.m_transform->m_children;
    for (Transform* child : children)
        runDestroyHooks(*child->gameObject());
    for (auto& cp : go.m_components) {
        Component* c = cp.get();
        if (c->isTransform())
            continue;
        c->m_destroying = true;
        if (c->m_enableNotified) {
            c->m_enableNotified = false;
            c->OnDisable();
        }
        stopRoutines(*c);
        if (c->m_awoken)
            c->OnDestroy();
    }
    go.m_activeInHierarchy = false;
}

void Engine::destroyNow(GameObject& go) {
    if (go.m_destroying)
        return;
    go.m_destroying = true;
    // Children first: each child's hooks still see its parent alive.
    std::vector<Transform*> children = go.m_transform->m_children;
    for (Transform* child : children)
        destroyNow(*child->gameObject());
    for (auto& cp : go.m_components) {
        Component* c = cp.get();
        if (c->isTransform())
            continue;
        c->m_destroying = true;
        if (c->m_enableNotified) {
            c->m_enableNotified = false;
            c->OnDisable();
        }
        stopRoutines(*c);
        if (c->m_awoken)
            c->OnDestroy();
    }
    go.m_activeInHierarchy = false;
    for (auto& cp : go.m_components)
        forgetBehaviour(*cp);
    Transform* t = go.m_transform;
    Scene* scene = go.m_scene;
    if (t->m_parent) {
        auto& siblings = t->m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), t));
        t->m_parent = nullptr;
    } else {
        auto& roots = scene->m_roots;
        auto it = std::find(roots.begin(), roots.end(), &go);
        if (it != roots.end())
            roots.erase(it);
    }
    removeFromScene(go).reset();
}

std::unique_ptr<GameObject> Engine::removeFromScene(GameObject& go) {
    auto& objs = go.m_scene->m_objects;
    size_t i = go.m_sceneIndex;
    assert(i < objs.size() && objs[i].get() == &go);
    std::unique_ptr<GameObject> owned = std::move(objs[i]);
    if (i + 1 != objs.size()) {
        objs[i] = std::move(objs.back());
        objs[i]->m_sceneIndex = i;
    }
    objs.pop_back();
    return owned;
}

void Engine::addToScene(std::unique_ptr<GameObject> owned, Scene* scene) {
    owned->m_scene = scene;
    owned->m_sceneIndex = scene->m_objects.size();
    scene->m_objects.push_back(std::move(owned));
}

void Engine::forgetBehaviour(Component& c) {
    if (c.m_slot < m_behaviours.size() && m_behaviours[c.m_slot] == &c) {
        m_behaviours[c.m_slot] = nullptr;
        m_behavioursDirty = true;
    }
    c.m_slot = SIZE_MAX;
}

void Engine::compactBehaviours() {
    if (!m_behavioursDirty)
        return;
    std::erase(m_behaviours, nullptr);
    for (size_t i = 0; i < m_behaviours.size(); ++i)
        m_behaviours[i]->m_slot = i;
    m_behavioursDirty = false;
}

void Engine::forEachObjectUntil(const std::function<bool(GameObject&)>& fn) {
    std::function<bool(GameObject&)> walk = [&](GameObject& go) {
        if (fn(go))
            return true;
        for (Transform* c : go.m_transform->m_children)
            if (walk(*c->gameObject()))
                return true;
        return false;
    };
    for (Scene* s : {m_active.get(), m_persistent.get()}) {
        std::vector<GameObject*> roots = s->m_roots;
        for (GameObject* go : roots)
            if (walk(*go))
                return;
    }
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
    forEachObjectUntil([&](GameObject& go) {
        if (includeInactive || go.m_activeInHierarchy)
            fn(go);
        return false;
    });
}

GameObject* Engine::find(const std::string& nameOrPath, bool includeInactive) {
    if (nameOrPath.find('/') != std::string::npos) {
        std::string_view path = nameOrPath;
        if (path[0] == '/')
            path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (Scene* s : {m_active.get(), m_persistent.get()})
            for (GameObject* root : s->m_roots) {
                if (root->name != head)
                    continue;
                GameObject* go = root;
                if (!rest.empty()) {
                    Transform* t = root->m_transform->Find(rest);
                    go = t ? t->gameObject() : nullptr;
                }
                if (go && (includeInactive || go->m_activeInHierarchy))
                    return go;
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachObjectUntil([&](GameObject& go) {
        if (go.name == nameOrPath && (includeInactive || go.m_activeInHierarchy))
            found = &go;
        return found != nullptr;
    });
    return found;
}

void Engine::broadcastApplicationPause(bool paused) {
    for (size_t i = 0, n = m_behaviours.size(); i < n; ++i) {
        Component* c = m_behaviours[i];
        if (c && c->m_enabled && c->m_gameObject->m_activeInHierarchy)
            c->OnApplicationPause(paused);
    }
}

void Engine::setScreenSize(int width, int height) {
    m_screenWidth = std::max(1, width);
    m_screenHeight = std::max(1, height);
}

}  // namespace oto
