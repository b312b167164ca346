#pragma once
// A scene: the objects of one loaded file (or one built in code), owned by the engine. The engine
// keeps three: the active scene, the objects that survive loads (DontDestroyOnLoad) and the loaded
// prefabs (never awake, never found). Only the JSON declarations come in here: the settings are
// read where the look is applied.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace oto {

class GameObject;

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;
    int buildIndex = -1;
    std::string path;  // file under assets/, empty for a scene made in code
    // The file's top-level "settings" (its look); an empty object when the file has none.
    const nlohmann::json& settings() const { return *m_settings; }
    void setSettings(nlohmann::json settings);
    const std::vector<GameObject*>& rootObjects() const { return m_roots; }
    size_t objectCount() const { return m_objects.size(); }

  private:
    friend class Engine;
    std::unique_ptr<nlohmann::json> m_settings;
    std::vector<std::unique_ptr<GameObject>> m_objects;  // owned, any order
    std::vector<GameObject*> m_roots;                    // hierarchy order
};

}  // namespace oto
