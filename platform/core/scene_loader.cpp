/*
 * Builds object hierarchies from JSON and writes them back out for cloning and for dumps. Loading
 * has two passes: FileContext::loadObject creates the objects depth first with their components
 * and fields, then runFixups runs the deferred work, when resolve can find every object of the
 * file. A prefab instance is read in a FileContext of its own, whose fixups finish before the
 * overrides are applied. Saving walks the same tree with a SaveContext that picks how references
 * are written. Content errors travel as ContentError with the file and the JSON path.
 */
#include "platform/core/scene_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"

namespace oto {

// The whole text goes into what(), and the parts are kept apart so that a caller can wrap just the
// message in an error of its own, as loadObject does for prefabs. An empty path means the file as
// a whole and reads as "/". File "a.json", path "/objects/0" and message "x" give "content error
// in a.json at /objects/0: x".
ContentError::ContentError(const std::string& f, const std::string& p, const std::string& m)
    : std::runtime_error("content error in " + f + " at " + (p.empty() ? "/" : p) + ": " + m),
      file(f),
      jsonPath(p.empty() ? "/" : p),
      message(m) {}

// The loader sets the active flag of new objects before any hook runs.
struct SceneLoaderAccess {
    static void setActiveSelf(GameObject& go, bool a) { go.m_activeSelf = a; }
    static GameObject* newObject(Engine& e, Scene* scene) { return e.newObject("", scene); }
    static void reparent(Engine& e, GameObject& go, GameObject* parent) { e.reparent(go, parent); }
};

namespace {

// Objects inside objects (children, and prefab instances inside prefabs, counted together). The
// shipped content goes 6 deep; the limit keeps a hostile file (or a prefab that contains itself) from
// running the loader, and everything that walks the hierarchy after it, out of stack.
constexpr int kMaxObjectDepth = 100;
// JSON nesting of one scene or prefab file (the shipped ones reach 15).
constexpr int kMaxJsonDepth = 256;
// Bytes of one scene or prefab file (the largest shipped one is well under 1 MB).
constexpr size_t kMaxFileBytes = 64u << 20;

// One file being loaded: its objects in hierarchy order, their paths and the reference fixups.
class FileContext : public LoadContext {
  public:
    FileContext(Engine& engine, std::string file, Scene* scene)
        : m_engine(engine), m_file(std::move(file)), m_scene(scene) {}

    // The place reported is whatever m_path holds at this moment, so a PathScope for a key has to
    // be open before the check that may fail on it.
    [[noreturn]] void fail(const std::string& message) override {
        throw ContentError(m_file, pathString(), message);
    }
    void pushPath(const std::string& key) override { m_path.push_back(key); }
    void popPath() override { m_path.pop_back(); }
    // The path is copied along with the fixup, because by the time it runs the loader has left the
    // place where the value was written.
    void defer(std::function<void()> fixup) override { m_fixups.push_back({m_path, std::move(fixup)}); }

    // Turns a written reference into an object, and a component where one is named. A string or a
    // "local" number searches just this file's objects, so such references can be resolved only
    // once their target has been added. That is why they belong in a fixup. A path that is not
    // found is an error, while a handle whose object is gone gives an empty result.
    Resolved resolve(const Json& ref) override {
        Resolved r;
        if (ref.is_string()) {
            auto it = m_byPath.find(ref.get<std::string>());
            if (it == m_byPath.end())
                fail("no object at path \"" + ref.get<std::string>() + "\" in this file");
            r.object = it->second;
            return r;
        }
        // The number is the position in m_objects, which loadObject fills parent first. For a root
        // with children A and C, where A has a child B, the root is 0, A is 1, B is 2 and C is 3.
        // CloneSaveContext::index counts in the same order.
        if (ref.contains("local")) {
            const Json& k = ref["local"];
            if (!k.is_number_integer() || k.get<int64_t>() < 0 ||
                size_t(k.get<int64_t>()) >= m_objects.size())
                fail("local reference out of range");
            r.object = m_objects[size_t(k.get<int64_t>())];
            if (ref.contains("component")) {
                size_t c = ref["component"].get<size_t>();
                if (c >= r.object->components().size())
                    fail("component index out of range");
                r.component = r.object->components()[c].get();
            }
            return r;
        }
        if (ref.contains("handle")) {
            const Json& h = ref["handle"];
            Object* o = Object::fromHandle(h[0].get<uint32_t>(), h[1].get<uint32_t>());
            // A dynamic_cast of a null pointer gives null, so with no object behind the handle
            // both branches are passed over and r stays empty.
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                r.object = go;
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                r.component = c;
                r.object = c->gameObject();
            }
            return r;  // a clone of something pointing at an object destroyed since reads as none
        }
        if (ref.contains("prefab")) {
            if (!ref["prefab"].is_string())
                fail("\"prefab\" must be a file path");
            // The reference points at the shared template itself, not at a new instance.
            // LoadPrefab has already logged the detailed cause when it returns null; the failure
            // here adds the place that asked for it.
            GameObject* t = Resources::LoadPrefab(ref["prefab"].get<std::string>());
            if (!t)
                fail("prefab \"" + ref["prefab"].get<std::string>() + "\" could not be loaded");
            r.object = t;
            return r;
        }
        fail("unknown reference form");
        return r;
    }

    void runFixups() {
        for (auto& f : m_fixups) {
            // Puts back the path saved by defer, so that fail names the reference's own place. A
            // fixup must not defer another one, as that would grow the vector being walked.
            m_path = f.path;
            f.fn();
        }
        m_fixups.clear();
        m_path.clear();
    }

    void addObject(GameObject* go, const std::string& path) {
        // Objects with equal paths are all kept here, so each has its own local number. With two
        // children called "Wheel" under "Car", the path "Car/Wheel" finds the first and the second
        // can be reached by number.
        m_objects.push_back(go);
        m_byPath.emplace(path, go);  // the first of equal paths wins
    }

    std::string pathString() const {
        std::string s;
        for (const std::string& p : m_path)
            s += "/" + p;
        return s;
    }

    GameObject* loadObject(const Json& j, Transform* parent, const std::string& parentPath);

    Engine& m_engine;
    std::string m_file;
    Scene* m_scene;
    std::vector<GameObject*> m_objects;
    std::vector<GameObject*> m_created;  // roots made by this context, for clean-up on failure
    std::unordered_map<std::string, GameObject*> m_byPath;
    struct Fixup {
        std::vector<std::string> path;
        std::function<void()> fn;
    };
    std::vector<Fixup> m_fixups;
    std::vector<std::string> m_path;
    int m_depth = 0;  // objects open around the one being read, prefab files included
};

// Counts one level of objects for as long as it lives.
class DepthScope {
  public:
    explicit DepthScope(FileContext& ctx) : m_ctx(ctx) {
        if (++m_ctx.m_depth > kMaxObjectDepth)
            m_ctx.fail("objects are nested more than " + std::to_string(kMaxObjectDepth) +
                       " deep (children inside children, prefabs inside prefabs)");
    }
    ~DepthScope() { --m_ctx.m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

  private:
    FileContext& m_ctx;
};

// Keys such as "_comment" are notes for whoever edits the file: they are accepted in objects,
// components and transforms and never read.
bool isNote(const std::string& key) {
    return !key.empty() && key[0] == '_';
}

// Writes the values present in j into owner and leaves the other fields as they are, which is what
// lets a prefab override name just the fields it changes. A key the type does not know is an
// error, so a misspelt field does not pass unnoticed. The skip list holds keys the caller deals
// with itself.
void readFields(const TypeInfo& info, void* owner, const Json& j, LoadContext& ctx,
                std::initializer_list<const char*> skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = isNote(key);
        for (const char* s : skip)
            skipped = skipped || key == s;
        if (skipped)
            continue;
        PathScope scope(ctx, key);
        const FieldInfo* f = info.findField(key);
        if (!f)
            ctx.fail("unknown field \"" + key + "\" of " + info.name);
        f->read(owner, it.value(), ctx);
    }
}

Component* readComponent(GameObject& go, const Json& cj, LoadContext& ctx) {
    if (!cj.is_object())
        ctx.fail("a component must be a JSON object");
    if (!cj.contains("type") || !cj["type"].is_string())
        ctx.fail("a component needs a \"type\"");
    const std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = Registry::get().find(type);
    if (!info || !info->create) {
        PathScope scope(ctx, "type");
        ctx.fail("unknown component type \"" + type + "\"");
    }
    // A transform is read from the object's "transform" key by readTransform, so there is one
    // place in the file that decides it.
    if (info->isTransform)
        ctx.fail("\"" + type + "\" goes in \"transform\", not in \"components\"");
    Component* c = go.AddComponent(type);
    if (cj.contains("enabled")) {
        PathScope scope(ctx, "enabled");
        bool e = true;
        FieldCodec<bool>::read(cj["enabled"], e, ctx);
        c->setEnabled(e);
    }
    readFields(*info, c, cj, ctx, {"type", "enabled"});
    return c;
}

void readTransform(GameObject& go, const Json& tj, LoadContext& ctx) {
    if (!tj.is_object())
        ctx.fail("\"transform\" must be a JSON object");
    if (tj.contains("type")) {
        std::string type = tj["type"].is_string() ? tj["type"].get<std::string>() : "";
        const TypeInfo* info = Registry::get().find(type);
        if (!info || !info->isTransform) {
            PathScope scope(ctx, "type");
            ctx.fail("unknown transform type \"" + type + "\"");
        }
        // Adding the type again would replace a transform that already has it. An override that
        // repeats the prefab's type must keep the values read from the prefab.
        if (Registry::get().typeOf(*go.transform()) != info)
            go.AddComponent(type);  // replaces the transform
    }
    // Looked up afresh because AddComponent may have put another transform in place, with another
    // set of fields.
    const TypeInfo* info = Registry::get().typeOf(*go.transform());
    readFields(*info, go.transform(), tj, ctx, {"type"});
}

// The keys an object (or a prefab instance's overrides) may carry, except children and prefab.
void readObjectHeader(GameObject& go, const Json& j, LoadContext& ctx) {
    // Absent keys change nothing, so the same function serves a new object and the overrides of a
    // prefab instance.
    if (j.contains("name")) {
        PathScope s(ctx, "name");
        FieldCodec<std::string>::read(j["name"], go.name, ctx);
    }
    if (j.contains("tag")) {
        PathScope s(ctx, "tag");
        FieldCodec<std::string>::read(j["tag"], go.tag, ctx);
    }
    if (j.contains("layer")) {
        PathScope s(ctx, "layer");
        FieldCodec<int>::read(j["layer"], go.layer, ctx);
        if (go.layer < 0 || go.layer > 31)
            ctx.fail("layer must be 0..31");
    }
    if (j.contains("active")) {
        PathScope s(ctx, "active");
        bool a = true;
        FieldCodec<bool>::read(j["active"], a, ctx);
        SceneLoaderAccess::setActiveSelf(go, a);
    }
    if (j.contains("transform")) {
        PathScope s(ctx, "transform");
        readTransform(go, j["transform"], ctx);
    }
}

}  // namespace

// Builds one object and everything below it, and returns it. With "prefab" the object comes from
// another file and the remaining keys act as overrides and additions; without it a new object is
// made. Either way the name is read before the path is formed, and the object is registered before
// the children written in this file, which keeps parents ahead of them in m_objects.
GameObject* FileContext::loadObject(const Json& j, Transform* parent, const std::string& parentPath) {
    DepthScope depth(*this);
    if (!j.is_object())
        fail("an object must be a JSON object");
    static const char* const kKeys[] = {"name",      "tag",        "layer",    "active",
                                        "transform", "components", "children", "prefab"};
    // All keys are checked before anything is created, so a misspelt one fails with no object of
    // this level to clean up.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = isNote(it.key());
        for (const char* k : kKeys)
            known = known || it.key() == k;
        if (!known) {
            PathScope s(*this, it.key());
            fail("unknown object key \"" + it.key() + "\"");
        }
    }

    GameObject* go = nullptr;
    if (j.contains("prefab")) {
        PathScope s(*this, "prefab");
        if (!j["prefab"].is_string())
            fail("\"prefab\" must be a file path");
        const std::string prefabPath = j["prefab"].get<std::string>();
        const Json* found = nullptr;
        try {
            found = &SceneLoader::readAssetJson(m_engine, prefabPath);
        } catch (const ContentError& e) {
            // Only the inner message is taken over. The new error names this file and the "prefab"
            // key, with the prefab's path in the text, instead of nesting one full error line in
            // another.
            fail("prefab \"" + prefabPath + "\": " + e.message);
        }
        const Json& pj = *found;
        // The prefab's own references resolve inside the prefab file.
        FileContext sub(m_engine, prefabPath, m_scene);
        sub.m_depth = m_depth - 1;  // the instance and the prefab's root are one object
        try {
            // The empty parent path makes paths inside the prefab start at its own root, wherever
            // the instance is placed.
            go = sub.loadObject(pj, parent, "");
        } catch (...) {
            // Under a parent, the parent's clean-up takes them; at the root they are the prefab's own.
            for (GameObject* made : sub.m_created)
                m_engine.destroyImmediate(made);
            throw;
        }
        // Recorded before the fixups and overrides run, since either can throw and load then has
        // to find this root to destroy it.
        if (!parent)
            m_created.push_back(go);
        // Comes before the overrides, so that a value set by one of the prefab's fixups cannot
        // overwrite what this file asks for.
        sub.runFixups();
        readObjectHeader(*go, j, *this);  // overrides, in this file's context
        // Register the instance's objects here under the (possibly renamed) instance path.
        std::string root = parentPath.empty() ? go->name : parentPath + "/" + go->name;
        // Gives the instance's objects paths and local numbers in this file too, so that its
        // references can reach into the prefab. The part of o's path below the instance is cut off
        // and put behind root. Say a prefab "Car" contains an instance "Wheel" with a child
        // "Bolt", and the car is placed under "Street": "Street/Car/Wheel/Bolt" minus
        // "Street/Car/Wheel" leaves "/Bolt", and with root "Car/Wheel" it is registered as
        // "Car/Wheel/Bolt".
        for (GameObject* o : sub.m_objects) {
            std::string p = root;
            if (o != go) {
                std::string rel = o->path();
                std::string goPath = go->path();
                p = root + rel.substr(goPath.size());
            }
            addObject(o, p);
        }
        if (j.contains("components")) {
            PathScope cs(*this, "components");
            const Json& comps = j["components"];
            if (!comps.is_array())
                fail("\"components\" must be an array");
            for (size_t i = 0; i < comps.size(); ++i) {
                PathScope is(*this, std::to_string(i));
                const Json& cj = comps[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    fail("a component override needs a \"type\"");
                const TypeInfo* info = Registry::get().find(cj["type"].get<std::string>());
                Component* existing = nullptr;
                // The first component of the same registered type takes the override; further ones
                // of that type keep their values. When there is none, the entry is read as a new
                // component.
                for (const auto& c : go->components())
                    if (Registry::get().typeOf(*c) == info) {
                        existing = c.get();
                        break;
                    }
                if (existing)
                    readFields(*info, existing, cj, *this, {"type", "enabled"});
                else
                    readComponent(*go, cj, *this);
                // A component made by readComponent has had its "enabled" read already, so this is
                // just for one that came with the prefab.
                if (existing && cj.contains("enabled"))
                    existing->setEnabled(cj["enabled"].get<bool>());
            }
        }
        if (j.contains("children")) {
            PathScope cs(*this, "children");
            const Json& ch = j["children"];
            if (!ch.is_array())
                fail("\"children\" must be an array");
            for (size_t i = 0; i < ch.size(); ++i) {
                PathScope is(*this, std::to_string(i));
                // These children are added after the prefab's own, and their paths start with the
                // instance's name after any renaming.
                loadObject(ch[i], go->transform(), root);
            }
        }
        return go;
    }

    go = SceneLoaderAccess::newObject(m_engine, m_scene);
    if (parent) {
        SceneLoaderAccess::reparent(m_engine, *go, parent->gameObject());
    } else {
        // A child needs no entry, because destroying its root takes it along.
        m_created.push_back(go);
    }
    // Sets the name that the path below needs, and the active flag before the first component is
    // added.
    readObjectHeader(*go, j, *this);
    const std::string myPath = parentPath.empty() ? go->name : parentPath + "/" + go->name;
    // Must stay ahead of the children: local numbers count an object before its descendants.
    addObject(go, myPath);
    if (j.contains("components")) {
        PathScope cs(*this, "components");
        const Json& comps = j["components"];
        if (!comps.is_array())
            fail("\"components\" must be an array");
        for (size_t i = 0; i < comps.size(); ++i) {
            PathScope is(*this, std::to_string(i));
            readComponent(*go, comps[i], *this);
        }
    }
    if (j.contains("children")) {
        PathScope cs(*this, "children");
        const Json& ch = j["children"];
        if (!ch.is_array())
            fail("\"children\" must be an array");
        for (size_t i = 0; i < ch.size(); ++i) {
            PathScope is(*this, std::to_string(i));
            loadObject(ch[i], go->transform(), myPath);
        }
    }
    return go;
}

// Loads each entry of the array under parent, or as a root of the scene, and returns the new
// objects in file order. Errors are passed on to the caller after the clean-up.
std::vector<GameObject*> SceneLoader::load(Engine& engine, const Json& objects, const std::string& file,
                                           Scene* scene, Transform* parent) {
    FileContext ctx(engine, file, scene);
    std::vector<GameObject*> roots;
    try {
        if (!objects.is_array())
            ctx.fail("\"objects\" must be an array");
        ctx.pushPath("objects");
        for (size_t i = 0; i < objects.size(); ++i) {
            PathScope s(ctx, std::to_string(i));
            roots.push_back(ctx.loadObject(objects[i], parent, parent ? parent->gameObject()->path() : ""));
        }
        ctx.popPath();
        // Waits for the last entry, so an object may refer to one that stands later in the file.
        ctx.runFixups();
    } catch (...) {
        for (GameObject* go : ctx.m_created)
            engine.destroyImmediate(go);
        if (parent)
            for (GameObject* go : roots)
                engine.destroyImmediate(go);
        throw;
    }
    return roots;
}

namespace {

class CloneSaveContext : public SaveContext {
  public:
    // The whole tree is numbered before anything is saved, so a reference to an object further on
    // already finds its number.
    explicit CloneSaveContext(const GameObject& root) { index(root); }
    // A target inside the cloned tree is written as its number, so the copy points at its own
    // counterpart: object 2 becomes {"local": 2}, and its component 1 becomes {"local": 2,
    // "component": 1}. A null target becomes JSON null.
    Json refTo(const Object* target) override {
        if (!target)
            return nullptr;
        auto it = m_local.find(target);
        if (it != m_local.end()) {
            Json j = {{"local", it->second.first}};
            if (it->second.second >= 0)
                j["component"] = it->second.second;
            return j;
        }
        // Outside the tree there is nothing to copy, so the clone goes on pointing at the same
        // live object.
        return Json{{"handle", Json::array({target->handleIndex(), target->handleGeneration()})}};
    }

  private:
    void index(const GameObject& go) {
        int k = m_next++;
        // The -1 stands for the object itself, as components count from 0.
        m_local[&go] = {k, -1};
        for (size_t c = 0; c < go.components().size(); ++c)
            m_local[go.components()[c].get()] = {k, int(c)};
        for (Transform* child : go.transform()->children())
            index(*child->gameObject());
    }
    std::unordered_map<const Object*, std::pair<int, int>> m_local;
    int m_next = 0;
};

// Writes the keys that loadObject reads, for this object and then its children, in the order index
// used. Changing the order in one of the three would make local references land on the wrong
// objects.
Json saveObject(const GameObject& go, SaveContext& ctx) {
    const Registry& reg = Registry::get();
    Json j;
    j["name"] = go.name;
    j["tag"] = go.tag;
    j["layer"] = go.layer;
    j["active"] = go.activeSelf();
    const TypeInfo* tinfo = reg.typeOf(*go.transform());
    Json t = writeRecordFields(*tinfo, go.transform(), ctx);
    // Without a "type", readTransform keeps the transform a new object starts with, so only other
    // kinds need naming.
    if (tinfo->name != "Transform")
        t["type"] = tinfo->name;
    j["transform"] = std::move(t);
    Json comps = Json::array();
    for (const auto& c : go.components()) {
        // Already written under "transform", and readComponent would refuse it here.
        if (c->isTransform())
            continue;
        const TypeInfo* info = reg.typeOf(*c);
        if (!info)
            continue;  // unregistered helpers made in code are not cloned
        Json cj = writeRecordFields(*info, c.get(), ctx);
        cj["type"] = info->name;
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* child : go.transform()->children())
        children.push_back(saveObject(*child->gameObject(), ctx));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

// Writes references as text to be read, such as "Car/Wheel" for an object and the same path with
// ":" and the type name for a component. FileContext::resolve has no such component form. Other
// kinds of target become null.
Json PathSaveContext::refTo(const Object* target) {
    if (!target)
        return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(target))
        return go->path();
    if (auto* c = dynamic_cast<const Component*>(target))
        return c->gameObject()->path() + ":" + c->typeName();
    return nullptr;
}

// The numbers start at 0 for root, so they hold when the result is loaded as the first entry of
// its array.
Json SceneLoader::saveForClone(const GameObject& root) {
    CloneSaveContext ctx(root);
    return saveObject(root, ctx);
}

// Lists the components with their field values. A plain transform is left out and a special one is
// kept. A component without type information appears as "Component" with empty fields, where
// saveObject would drop it.
Json SceneLoader::dumpComponents(const GameObject& go) {
    PathSaveContext ctx;
    const Registry& reg = Registry::get();
    Json comps = Json::array();
    for (const auto& c : go.components()) {
        const TypeInfo* info = reg.typeOf(*c);
        if (c->isTransform() && (!info || info->name == "Transform"))
            continue;
        Json cj;
        cj["type"] = info ? info->name : "Component";
        cj["enabled"] = c->enabled();
        cj["fields"] = info ? writeRecordFields(*info, c.get(), ctx) : Json::object();
        comps.push_back(std::move(cj));
    }
    return comps;
}

namespace {

// The whole file, or nullopt and why not: "file not found" only when it is not there, so that a
// machine out of file descriptors or a folder the game may not read says so.
std::optional<std::string> readWholeFile(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = fileOpenError(path);
        return std::nullopt;
    }
    std::string text;
    char buf[1 << 16];
    for (;;) {
        // One call may return less than the buffer holds, so reading goes on until it returns 0,
        // the end of the file. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The text is put together before the file is closed, because close may change errno.
            why = "cannot read " + path + " (" + std::strerror(errno) + ")";
            ::close(fd);
            return std::nullopt;
        }
        // Checked before appending, so text never exceeds the limit. A file of exactly 64 MB,
        // 67108864 bytes, still passes.
        if (text.size() + size_t(n) > kMaxFileBytes) {
            why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
            ::close(fd);
            return std::nullopt;
        }
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return text;
}

}  // namespace

// Returns the parsed file, read from disk the first time it is asked for. A failure throws and
// stores nothing, so the next call tries again, while a file changed after a successful load keeps
// its first content.
const Json& SceneLoader::readAssetJson(Engine& engine, const std::string& relativePath) {
    // Parsed files are kept for the run: prefabs are instanced many times.
    static std::unordered_map<std::string, Json> cache;
    std::string full = engine.assetPath(relativePath);
    auto it = cache.find(full);
    if (it != cache.end())
        return it->second;
    std::string why;
    std::optional<std::string> text = readWholeFile(full, why);
    if (!text)
        throw ContentError(relativePath, "", why);
    JsonTextLimits limits;
    // Bounds the nesting while the text is parsed, before any code here walks the result.
    limits.maxDepth = kMaxJsonDepth;
    std::optional<Json> j = parseJsonText(*text, limits, why);
    if (!j)
        throw ContentError(relativePath, "", "not valid JSON: " + why);
    // An unordered_map keeps references to its elements valid when it grows. loadObject depends on
    // this: it still reads one file's JSON while nested prefabs add theirs, so entries must not be
    // erased during a load.
    return cache.emplace(full, std::move(*j)).first->second;
}

}  // namespace oto
