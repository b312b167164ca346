#pragma once
// Loadable content by path under assets/: prefabs (kept as templates that never run), text files,
// and any asset type a module teaches it (sprites, clips, fonts) through loadAsset.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace oto {

class GameObject;

class Resources {
  public:
    // A prefab template by path ("prefabs/car.json", or "finish_area (1)" for
    // "resources/finish_area (1).json"). Loaded once; nullptr and an error line when it is missing or
    // broken. Templates are inactive copies outside every scene: clone them with Instantiate.
    static GameObject* LoadPrefab(const std::string& path);
    // A text file under assets/ (localisation tables); nullopt and a warning when missing.
    static std::optional<std::string> LoadText(const std::string& path);
    // Whole file as bytes; nullopt when missing.
    static std::optional<std::string> ReadFile(const std::string& path);

    // An asset of a module's type T, cached per path. T provides
    //   static std::shared_ptr<T> loadAsset(const std::string& fullPath, std::string& error);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        auto& cache = assetCache();
        auto it = cache.find(key);
        if (it != cache.end())
            return std::static_pointer_cast<T>(it->second);
        std::string error;
        std::shared_ptr<T> asset = T::loadAsset(fullPath(path), error);
        if (!asset) {
            reportMissing(path, error);
            return nullptr;
        }
        cache.emplace(key, asset);
        return asset;
    }
    static std::string fullPath(const std::string& path);
    static void clearCache();  // a fresh engine starts with an empty cache

  private:
    struct KeyHash {
        size_t operator()(const std::pair<std::type_index, std::string>& k) const {
            return k.first.hash_code() ^ std::hash<std::string>()(k.second);
        }
    };
    using Cache = std::unordered_map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, KeyHash>;
    static Cache& assetCache();
    static void reportMissing(const std::string& path, const std::string& error);
};

}  // namespace oto
