#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "platform/core/engine_routine.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"

// The engine's own state and the frame loop. Routines, scenes and the objects' lifecycle each have
// a file of their own (engine_routines.cpp, engine_scenes.cpp, engine_objects.cpp).

#ifndef OTOPARK_DEFAULT_ASSETS_DIR
#define OTOPARK_DEFAULT_ASSETS_DIR "assets"
#endif

namespace oto {

// --- construction

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)),
      m_random(m_config.seed),
      m_screenWidth(m_config.screenWidth),
      m_screenHeight(m_config.screenHeight) {
    assert(!s_current && "one engine at a time");
    s_current = this;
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
    s_current = nullptr;
}

uint64_t Engine::nextSystemsStamp() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

Scene& Engine::activeScene() {
    return *m_active;
}

Scene& Engine::templates() {
    return *m_templates;
}

void Engine::missingSystem(const char* typeName) {
    Log::error(std::string("no ") + typeName +
               " in this engine: engine systems are installed once, in frame order, by "
               "installEngineSystems() before the first scene");
    assert(false && "an engine system was asked for before it was installed");
}

std::string Engine::assetPath(const std::string& relative) const {
    if (!relative.empty() && relative[0] == '/')
        return relative;
    return m_assetsDir + "/" + relative;
}

// --- frame loop

// The one place that decides who takes part in the per-frame hooks: started, enabled and active
// behaviours whose type overrides the hook, in creation order. Only started ones are listed (a level
// holds thousands of components on hidden objects that never start); one joins when it starts. The hook's
// list stays as it is while it runs: a destroyed behaviour reads as null, one added now joins at the next
// rebuild (it has not started yet anyway).
template <class Call>
void Engine::forEachRunning(int hook, Call call) {
    ensureHookLists();
    const uint8_t bit = uint8_t(1u << hook);
    std::vector<Component*>& list = m_hookLists[hook];
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->m_started || !c->m_enabled || !c->m_gameObject->m_activeInHierarchy)
            continue;
        call(*c);
        if (!(c->m_hooks & bit))  // the type does not override it after all
            m_hookListsPrune = true;
    }
}

void Engine::ensureHookLists() {
    if (!m_hookListsDirty) {
        if (m_hookListsPrune || !m_hookJoiners.empty())
            mergeHookLists();
        return;
    }
    m_hookListsDirty = false;
    m_hookListsPrune = false;
    m_hookJoiners.clear();
    for (int h = 0; h < Component::kHookCount; ++h) {
        std::vector<Component*>& list = m_hookLists[h];
        list.clear();
        const uint8_t bit = uint8_t(1u << h);
        for (Component* c : m_behaviours)
            if (c && c->m_started && (c->m_hooks & bit)) {
                c->m_hookSlot[h] = uint32_t(list.size());
                list.push_back(c);
            }
    }
}

void Engine::mergeHookLists() {
    m_hookListsPrune = false;
    std::vector<Component*> joiners;
    joiners.swap(m_hookJoiners);
    std::sort(joiners.begin(), joiners.end(),
              [](const Component* a, const Component* b) { return a->m_slot < b->m_slot; });
    std::vector<Component*> merged;
    for (int h = 0; h < Component::kHookCount; ++h) {
        std::vector<Component*>& list = m_hookLists[h];
        const uint8_t bit = uint8_t(1u << h);
        merged.clear();
        merged.reserve(list.size() + joiners.size());
        size_t j = 0;
        auto takeJoinersBefore = [&](size_t slot) {
            for (; j < joiners.size() && joiners[j]->m_slot < slot; ++j)
                if (joiners[j]->m_hooks & bit)
                    merged.push_back(joiners[j]);
        };
        for (Component* c : list) {
            if (!c || !(c->m_hooks & bit))
                continue;
            takeJoinersBefore(c->m_slot);
            merged.push_back(c);
        }
        takeJoinersBefore(SIZE_MAX);
        list.swap(merged);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->m_hookSlot[h] = uint32_t(i);
    }
}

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

    forEachRunning(1, [](Component& c) { c.Update(); });
    resumeRoutines(false);
    forEachRunning(2, [](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->render();
    forEachRunning(3, [](Component& c) { c.OnGUI(); });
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
        forEachRunning(0, [](Component& c) { c.FixedUpdate(); });
        for (size_t i = 0; i < m_systems.size(); ++i)
            m_systems[i]->fixedStep(float(step));
        t.inFixedStep = false;
    }
}

// Components waiting to start (inactive or disabled ones) are only looked at again when something
// may have changed that: a component added, enabled or activated.
void Engine::runStarts() {
    if (m_pendingStart.empty() || !m_startsPending)
        return;
    m_startsPending = false;
    std::vector<Ref<Component>> pending;
    pending.swap(m_pendingStart);
    for (Ref<Component>& ref : pending) {
        Component* c = ref.get();
        if (!c || c->m_started || c->m_destroying)
            continue;
        if (c->m_enabled && c->m_awoken && c->m_gameObject->m_activeInHierarchy) {
            c->m_started = true;
            m_hookJoiners.push_back(c);  // it joins the hooks' lists
            c->Start();
        } else {
            m_pendingStart.push_back(ref);  // starts once it is enabled and active
        }
    }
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
