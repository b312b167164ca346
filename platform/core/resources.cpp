/*
 * Turns content paths into prefab templates, text and cached assets. Two function-local static
 * maps hold what was loaded, one for templates and one filled by Load in the header. LoadPrefab
 * gets its JSON from SceneLoader, has the objects built in the engine's template scene and caches
 * the root under the path as the caller wrote it. A ContentError ends there as a log line and a
 * null result.
 */
#include "platform/core/resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

namespace oto {
namespace {

std::unordered_map<std::string, Ref<GameObject>>& prefabCache() {
    static std::unordered_map<std::string, Ref<GameObject>> cache;
    return cache;
}

// "prefabs/car.json" stays as it is; a bare name is a loadable resource under resources/.
std::string prefabFile(const std::string& path) {
    if (path.find('/') != std::string::npos)
        return path;
    std::string p = "resources/" + path;
    if (p.size() < 5 || p.substr(p.size() - 5) != ".json")
        p += ".json";
    return p;
}

}  // namespace

GameObject* Resources::LoadPrefab(const std::string& path) {
    auto& cache = prefabCache();
    auto it = cache.find(path);
    // An entry whose Ref tests false is loaded again and overwritten below.
    if (it != cache.end() && it->second)
        return it->second.get();
    Engine& engine = Engine::get();
    std::string file = prefabFile(path);
    try {
        const Json& j = SceneLoader::readAssetJson(engine, file);
        // The loader takes an array, so one object goes in and exactly one root comes out.
        std::vector<GameObject*> roots =
            SceneLoader::load(engine, Json::array({j}), file, &engine.templates(), nullptr);
        cache[path] = roots[0];
        return roots[0];
    } catch (const ContentError& e) {
        Log::error(e.what());
        return nullptr;
    }
}

std::optional<std::string> Resources::ReadFile(const std::string& path) {
    std::ifstream in(fullPath(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream ss;
    // An empty file still yields an empty string; only a failed open gives nullopt.
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::optional<std::string> text = ReadFile(path);
    if (!text)
        Log::warning("text asset \"" + path + "\" not found under assets/");
    return text;
}

std::string Resources::fullPath(const std::string& path) {
    return Engine::get().assetPath(path);
}

Resources::Cache& Resources::assetCache() {
    static Cache cache;
    return cache;
}

void Resources::reportMissing(const std::string& path, const std::string& error) {
    Log::error("asset \"" + path + "\" could not be loaded: " + error);
}

// The parsed JSON kept by SceneLoader::readAssetJson stays, so a later LoadPrefab builds new
// objects without reading the file again.
void Resources::clearCache() {
    prefabCache().clear();
    assetCache().clear();
}

}  // namespace oto
