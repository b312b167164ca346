/*
 * Gives engine tests two small components and a ready engine to run them in. Lifecycle calls
 * append lines such as "r.Awake" to one shared list, so a test can compare the order of calls
 * across several objects. The fixture starts the engine first, then registers the types and
 * empties the list and the log, so a test begins without entries from the one before.
 */
#pragma once
// Small components for the engine tests: they write what happens to them into one shared journal.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto::test {

// A static inside an inline function is one vector for the whole program, so entries stay until
// someone clears them.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
  public:
    std::string label = "r";
    int updates = 0;
    int fixedUpdates = 0;
    void Awake() override { journal().push_back(label + ".Awake"); }
    void OnEnable() override { journal().push_back(label + ".OnEnable"); }
    void Start() override { journal().push_back(label + ".Start"); }
    void Update() override {
        ++updates;
        // Updates are counted either way but journaled on request, so running many frames does not
        // bury the lifecycle entries.
        if (logUpdates)
            journal().push_back(label + ".Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal().push_back(label + ".OnDestroy"); }
    bool logUpdates = false;
};

// Points at other things; used to check reference loading and clone remapping.
class Linker : public Component {
  public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> many;
    int count = 0;
    float speed = 1.5f;
    std::string text;
    Vector3 offset{0, 0, 0};
    Color tint;
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void SetText(std::string s) { text = std::move(s); }
};

inline void registerTestTypes() {
    Registry& r = Registry::get();
    // Finding Recorder stands for both types being registered, so a second fixture in the same
    // process stops here.
    if (r.has("Recorder"))
        return;
    r.component<Recorder>("Recorder").field("label", &Recorder::label).field("updates", &Recorder::updates);
    r.component<Linker>("Linker")
        .field("target", &Linker::target)
        .field("recorder", &Linker::recorder)
        .field("many", &Linker::many)
        .field("count", &Linker::count)
        .field("speed", &Linker::speed)
        .field("text", &Linker::text)
        .field("offset", &Linker::offset)
        .field("tint", &Linker::tint)
        .method("Bump", &Linker::Bump)
        .method("Add", &Linker::Add)
        .method("SetText", &Linker::SetText);
}

// A fresh engine on the core fixtures with an in-memory store.
struct EngineFixture {
    Engine engine;
    explicit EngineFixture(const std::string& assets = OTOPARK_FIXTURES_DIR "/core")
        : engine([&] {
              EngineConfig c;
              c.assetsDir = assets;
              return c;
          }()) {
        registerTestTypes();
        journal().clear();
        Log::clear();
        Log::setStderr(false);
    }
    // This body runs before the engine member is destroyed, so messages from the engine's teardown
    // can reach stderr again.
    ~EngineFixture() { Log::setStderr(true); }
};

}  // namespace oto::test
