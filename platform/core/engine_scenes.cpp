/*
 * Turns a scene's name, path or build index into a JSON file and swaps the active scene for the
 * one it describes. LoadScene only records a request; applyPendingLoad later hands it to
 * loadSceneNow, which resolves it and goes on through loadSceneFile to replaceScene, where
 * loadSceneFromJson also arrives. replaceScene checks the outer shape of the JSON before it
 * unloads the old scene, then builds the objects, runs their creation hooks and tells the systems
 * and lastly the listeners. An active scene must already exist, because unloading dereferences it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"

// Scenes: the build list, resolving a scene by name, index or path, loading (deferred or at once),
// unloading, and the sceneLoaded listeners.

namespace oto {

// The settings start as an empty object, so m_settings is never null and setSettings can write
// through it.
Scene::Scene() : m_settings(std::make_unique<Json>(Json::object())) {}

// Out of line: the scene's objects and settings are complete types here.
Scene::~Scene() = default;

void Scene::setSettings(Json settings) {
    *m_settings = std::move(settings);
}

// The order of entries in the file becomes the build index.
void Engine::loadBuildList() {
    std::ifstream in(assetPath("build.json"));
    if (!in)
        return;  // a test engine without assets
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::error("content error in build.json: expected {\"scenes\": [{\"name\": …, \"path\": …}, …]}");
        return;
    }
    for (const Json& e : j["scenes"]) {
        // A missing key yields null here, so it fails the same string test as a value of the wrong
        // type. The object test comes first because value() throws on anything else.
        if (!e.is_object() || !e.value("name", Json()).is_string() || !e.value("path", Json()).is_string()) {
            Log::error("content error in build.json: every scene needs a \"name\" and a \"path\"");
            // One bad entry drops the whole list, since merely skipping it would shift the index
            // of every later scene.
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

// Names win over paths, and both win over a file outside the list. An unlisted "Level1" becomes
// "scenes/Level1.json" with the name "Level1" and index -1. The index is written on every route,
// so the pointer must not be null.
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
    // A name with a slash keeps its own folder: "extra/Cave" becomes "extra/Cave.json", not a file
    // under scenes/.
    if (path.find('/') == std::string::npos)
        path = "scenes/" + path;
    if (path.size() < 5 || path.substr(path.size() - 5) != ".json")
        path += ".json";
    if (!std::filesystem::exists(assetPath(path)))
        return std::nullopt;
    std::string name = std::filesystem::path(path).stem().string();
    return BuildEntry{name, path};
}

// There is one pending slot, so a later request replaces an earlier one that has not been applied
// yet.
void Engine::LoadScene(const std::string& nameOrPath) {
    m_pendingLoad = PendingLoad{nameOrPath, -1};
}

// The empty name is what tells applyPendingLoad to use the index.
void Engine::LoadScene(int buildIndex) {
    m_pendingLoad = PendingLoad{"", buildIndex};
}

void Engine::applyPendingLoad() {
    if (!m_pendingLoad)
        return;
    // Copied and cleared before loading, so a LoadScene made by a hook or listener during the load
    // stays queued for the next call instead of being wiped.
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

// An error caught here from reading or from replaceScene's first checks leaves the old scene
// active.
bool Engine::loadSceneFile(const std::string& path, const std::string& name, int buildIndex) {
    try {
        const Json& j = SceneLoader::readAssetJson(*this, path);
        return replaceScene(j, path, name, buildIndex);
    } catch (const ContentError& e) {
        Log::error(e.what());
        return false;
    }
}

// The build index is looked up by name, so JSON named like a listed scene takes that scene's
// index; otherwise it is -1.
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
    // From here on the old scene is gone. A false result after this point means the new scene is
    // active but empty, and neither systems nor listeners have been told of it.
    unloadActiveScene();
    m_active = std::make_unique<Scene>();
    m_active->name = name;
    m_active->buildIndex = buildIndex;
    m_active->path = file;
    if (json.contains("settings"))
        *m_active->m_settings = json["settings"];
    std::vector<GameObject*> roots;
    try {
        roots = SceneLoader::load(*this, json["objects"], file, m_active.get(), nullptr);
    } catch (const ContentError& e) {
        Log::error(e.what());
        return false;  // the failed scene stays empty rather than half-built
    }
    runCreationHooks(roots);
    // The size is read again on each turn, so a system appended during these calls is reached too.
    for (size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->sceneLoaded(*m_active);
    // Working on a copy also means that a listener added during the calls waits for the next load,
    // and one removed by another listener still gets this call.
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
    // This walks a copy of the roots, so a hook that changes the scene's root list does not
    // disturb the loop.
    for (GameObject* go : roots)
        runDestroyHooks(*go);
    // Must come before the clear below, while the components can still be dereferenced.
    for (auto& go : m_active->m_objects)
        for (auto& c : go->m_components)
            forgetBehaviour(*c);
    m_active->m_roots.clear();
    m_active->m_objects.clear();
    // Queued destroys of the old scene's objects are moot now; survivors' entries stay.
    compactBehaviours();
}

// Ids only count up, so a removed listener's id is not handed out again.
int Engine::addSceneLoadedListener(SceneListener fn) {
    int id = m_nextListenerId++;
    m_sceneListeners.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeSceneLoadedListener(int id) {
    std::erase_if(m_sceneListeners, [id](const auto& p) { return p.first == id; });
}

}  // namespace oto
