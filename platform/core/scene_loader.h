#pragma once
// Scene and prefab files (JSON) to objects, and objects back to JSON. Instantiate is a save followed
// by a load, so everything a file can say survives a clone.
//
// An object: {"name", "tag", "layer", "active", "transform": {["type": "RectTransform",] fields…},
//             "components": [{"type": "GameManager", "enabled": true, <field>: <value>, …}],
//             "children": [ … ]}
// or a prefab instance: {"prefab": "prefabs/car.json", …overrides of the same keys; "children" are
// added}. Keys starting with "_" are notes for people and are skipped.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/field_codec.h"

namespace oto {

class Engine;
class GameObject;
class Scene;
class Transform;

// References written as object paths ("Canvas/GameOver", "Car:Rigidbody" for a component): the
// runner's dump of fields and statics.
class PathSaveContext : public SaveContext {
  public:
    Json refTo(const Object* target) override;
};

class SceneLoader {
  public:
    // Creates the objects of `objects` (a JSON array) in `scene`, under `parent` when given. Runs no
    // hooks. Throws ContentError naming `file` and the JSON path; on failure nothing stays behind.
    static std::vector<GameObject*> load(Engine& engine, const Json& objects, const std::string& file,
                                         Scene* scene, Transform* parent);
    // One object and its children in clone form: references inside the tree by position, references
    // outside it by live handle.
    static Json saveForClone(const GameObject& root);
    // The runner's dump of one object's components (references as object paths).
    static Json dumpComponents(const GameObject& object);
    // Reads a JSON file under assets/ (cached); throws ContentError when missing or malformed.
    static const Json& readAssetJson(Engine& engine, const std::string& relativePath);

    // Checks a scene file's top-level "settings" (its look: sun, fog, sky, shadows). The renderer's
    // module installs it when its types are registered, so that a bad one is a content error in
    // every run, headless ones included, and not only once a window draws the scene. False and
    // `error` ("fogMode: …") for a bad one.
    static inline std::function<bool(const Json& settings, std::string& error)> settingsCheck;
};

}  // namespace oto
