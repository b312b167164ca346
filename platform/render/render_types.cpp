// Registration of the render module's components and the codecs of its field values.
#include <algorithm>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/render/render_codecs.h"
#include "platform/render/text_mesh.h"

namespace oto {
namespace {

// Assets made in code have no file to name; clones and dumps name them "mem:N" while they live.
template <class T>
class MemoryNames {
  public:
    // Assets are compared by pointer, so one that is asked for twice keeps its first name. The
    // scan is linear and drops expired entries it passes before the match; erase() already returns
    // the next entry, so that branch must not advance again.
    std::string nameOf(const std::shared_ptr<T>& asset) {
        for (auto it = m_byName.begin(); it != m_byName.end();) {
            if (it->second.expired()) {
                it = m_byName.erase(it);
                continue;
            }
            if (it->second.lock() == asset)
                return it->first;
            ++it;
        }
        // The counter only goes up. A stale "mem:3" in an old dump therefore finds nothing instead
        // of some newer asset that took over the number.
        std::string name = "mem:" + std::to_string(m_next++);
        m_byName.emplace(name, asset);
        return name;
    }
    // Gives nullptr both for a name that was not handed out and for one whose asset has died; the
    // codecs report the two cases alike.
    std::shared_ptr<T> find(const std::string& name) const {
        auto it = m_byName.find(name);
        return it == m_byName.end() ? nullptr : it->second.lock();
    }

  private:
    // Weak pointers, so that naming an asset in a dump does not keep it alive.
    std::unordered_map<std::string, std::weak_ptr<T>> m_byName;
    uint64_t m_next = 1;
};

// Meshes and materials count separately: "mem:1" can name one of each, and the codec that reads
// the string decides which table is searched.
MemoryNames<Mesh>& memoryMeshes() {
    static MemoryNames<Mesh> names;
    return names;
}
MemoryNames<Material>& memoryMaterials() {
    static MemoryNames<Material> names;
    return names;
}

// Keyed by the bare name, without "rt:" or the size. The entries are weak, so a texture lives as
// long as somebody outside this table holds it.
std::unordered_map<std::string, std::weak_ptr<RenderTexture>>& namedRenderTextures() {
    static std::unordered_map<std::string, std::weak_ptr<RenderTexture>> names;
    return names;
}

}  // namespace

// Joins the pushed keys into a path: "materials" and then "0" give "/materials/0". It leaves by
// exception, and the readers below rely on that, since they carry straight on after a failed
// check.
[[noreturn]] void JsonReadContext::fail(const std::string& message) {
    std::string path;
    for (const std::string& p : m_path)
        path += "/" + p;
    throw ContentError(m_file, path, message);
}

LoadContext::Resolved JsonReadContext::resolve(const Json&) {
    JsonReadContext::fail("object references are not allowed here");
}

// Turns the codec's exception into a return value. Just the message is passed on; the file label
// and the path are dropped.
bool parseColor(const Json& j, Color& out, std::string& error) {
    try {
        JsonReadContext ctx("colour");
        FieldCodec<Color>::read(j, out, ctx);
        return true;
    } catch (const ContentError& e) {
        error = e.message;
        return false;
    }
}

// The result is cleared first, so null in the file means no mesh, and a failed read does not leave
// the previous mesh in place.
void FieldCodec<std::shared_ptr<Mesh>>::read(const Json& j, std::shared_ptr<Mesh>& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null())
        return;
    if (!j.is_string())
        ctx.fail("a mesh is a source string: \"gen:box?size=1,1,1\" or \"meshes/x.obj\"");
    std::string s = j.get<std::string>();
    // rfind() with start position 0 can match at the very beginning only, which makes this a
    // starts-with test.
    if (s.rfind("mem:", 0) == 0) {
        out = memoryMeshes().find(s);
        if (!out)
            ctx.fail("the mesh " + s + " made in code is gone");
        return;
    }
    std::string error;
    out = meshFromSource(s, error);
    if (!out)
        ctx.fail(error);
}

// The source string is preferred because it can rebuild the mesh in a later run; the memory name
// works just while this process holds the mesh.
Json FieldCodec<std::shared_ptr<Mesh>>::write(const std::shared_ptr<Mesh>& m, SaveContext&) {
    if (!m)
        return nullptr;
    if (!m->source.empty())
        return m->source;
    return memoryMeshes().nameOf(m);
}

void FieldCodec<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& out,
                                                 LoadContext& ctx) {
    out = nullptr;
    if (j.is_null())
        return;
    // An inline object makes a material of its own for each place it is written, whereas a "mem:"
    // name hands back the existing one.
    if (j.is_object()) {
        std::string error;
        out = Material::fromJson(j, error);
        if (!out)
            ctx.fail(error);
        return;
    }
    if (!j.is_string())
        ctx.fail("a material is a file path (\"materials/body.json\") or an inline material object");
    std::string s = j.get<std::string>();
    if (s.rfind("mem:", 0) == 0) {
        out = memoryMaterials().find(s);
        if (!out)
            ctx.fail("the material " + s + " made in code is gone");
        return;
    }
    out = Resources::Load<Material>(s);
    if (!out)
        ctx.fail("material \"" + s + "\" could not be loaded (see the log)");
    // Remembers the path so that write() gives it back instead of a memory name. A source the
    // material already has is kept.
    if (out->source.empty())
        out->source = s;
}

Json FieldCodec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& m, SaveContext&) {
    if (!m)
        return nullptr;
    if (!m->source.empty())
        return m->source;
    return memoryMaterials().nameOf(m);
}

// The old list is dropped before reading. An empty array gives no slots, while a value that is not
// an array fills exactly one.
void FieldCodec<std::vector<std::shared_ptr<Material>>>::read(const Json& j,
                                                              std::vector<std::shared_ptr<Material>>& out,
                                                              LoadContext& ctx) {
    out.clear();
    if (j.is_array()) {
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Puts the slot number on the error path while this element is read, so a bad second
            // material is reported under index 1.
            PathScope scope(ctx, std::to_string(i));
            FieldCodec<std::shared_ptr<Material>>::read(j[i], out[i], ctx);
        }
        return;
    }
    // null lands here too and gives a list with one empty slot, not an empty list.
    out.resize(1);
    FieldCodec<std::shared_ptr<Material>>::read(j, out[0], ctx);
}

// Writes an array even for a single material. Empty slots are written as null, so the others keep
// their positions when read back.
Json FieldCodec<std::vector<std::shared_ptr<Material>>>::write(
    const std::vector<std::shared_ptr<Material>>& v, SaveContext& ctx) {
    Json a = Json::array();
    for (const auto& m : v)
        a.push_back(FieldCodec<std::shared_ptr<Material>>::write(m, ctx));
    return a;
}

std::shared_ptr<RenderTexture> renderTextureFromString(const std::string& s, std::string& error) {
    // Four characters are the least that can hold the prefix and something after it.
    if (s.rfind("rt:", 0) != 0 || s.size() < 4) {
        error = "a render texture is \"rt:NAME?size=W,H\"";
        return nullptr;
    }
    std::string rest = s.substr(3);
    std::string name = rest.substr(0, rest.find('?'));
    // Zero stands for "no size given"; a size in the string cannot be zero, because the check
    // below refuses anything under 1.
    int w = 0, h = 0;
    if (rest.find('?') != std::string::npos) {
        std::string q = rest.substr(rest.find('?') + 1);
        char comma = 0;
        // For "size=512,256" the scan starts after the five characters of "size=" and fills all
        // three values. %c accepts any character, so "size=512x256" also yields three and is
        // refused by the separate comma test.
        if (q.rfind("size=", 0) != 0 || std::sscanf(q.c_str() + 5, "%d%c%d", &w, &comma, &h) != 3 ||
            comma != ',' || w < 1 || h < 1 || w > 4096 || h > 4096) {
            error = "render texture \"" + s + "\": size=W,H with 1..4096 pixels each is the only parameter";
            return nullptr;
        }
    }
    auto& names = namedRenderTextures();
    // count() comes first because names[name] alone would insert an empty entry for an unknown
    // name.
    std::shared_ptr<RenderTexture> t = names.count(name) ? names[name].lock() : nullptr;
    if (t) {
        // A new size changes the shared texture for everyone who holds it. An equal size is
        // skipped, as resize() would raise the version and make the renderer build a new image for
        // nothing.
        if (w > 0 && (t->width() != w || t->height() != h))
            t->resize(w, h);
        return t;
    }
    // A first mention without a size gets a mirror-shaped default until a sized mention comes.
    t = std::make_shared<RenderTexture>(w > 0 ? w : 512, h > 0 ? h : 256);
    t->setName(name);
    // Also overwrites the expired entry left by an earlier texture of this name.
    names[name] = t;
    return t;
}

void FieldCodec<std::shared_ptr<RenderTexture>>::read(const Json& j, std::shared_ptr<RenderTexture>& out,
                                                      LoadContext& ctx) {
    out = nullptr;
    if (j.is_null())
        return;
    if (!j.is_string())
        ctx.fail("a render texture is \"rt:NAME?size=W,H\"");
    std::string error;
    out = renderTextureFromString(j.get<std::string>(), error);
    if (!out)
        ctx.fail(error);
}

// Writing can change the texture: one without a name is given one here, since the string form has
// no other way to refer to it.
Json FieldCodec<std::shared_ptr<RenderTexture>>::write(const std::shared_ptr<RenderTexture>& t,
                                                       SaveContext&) {
    if (!t)
        return nullptr;
    static int unnamed = 0;
    if (t->name().empty())
        t->setName("unnamed" + std::to_string(++unnamed));
    // A texture named in code through setName() is not in the table yet. Entering it here lets the
    // written string lead back to this same object while it lives.
    namedRenderTextures()[t->name()] = t;
    // The size goes along so that the string can recreate the texture at the same dimensions once
    // the original is gone.
    return "rt:" + t->name() + "?size=" + std::to_string(t->width()) + "," + std::to_string(t->height());
}

// May be called repeatedly: the two hooks are set again on each call, while the types are
// registered the first time only. fromJson() depends on this and calls it before reading.
void registerRenderTypes() {
    // Parses into a throwaway object, so checking a file's settings does not touch the ones in
    // force.
    SceneLoader::settingsCheck = [](const Json& settings, std::string& error) {
        RenderSettings checked;
        return RenderSettings::fromJson(settings, checked, error);
    };
    // The error text is dropped and the caller sees nullptr. An unknown but well-formed name
    // creates the texture, which then lives only if the caller keeps the pointer.
    Texture::namedTextureResolver = [](const std::string& name) -> std::shared_ptr<Texture> {
        std::string error;
        return renderTextureFromString(name, error);
    };
    Registry& r = Registry::get();
    // Hooks the render module gives the loader and the UI: their initial value is this one.
    r.addHiddenStatic("SceneLoader.settingsCheck", &SceneLoader::settingsCheck);
    r.addHiddenStatic("Texture.namedTextureResolver", &Texture::namedTextureResolver);
    // Camera stands for the whole set: it is the first type registered below, so its presence
    // means an earlier call has been through here.
    if (r.has("Camera"))
        return;
    registerCoreTypes();
    // The strings are the keys used in scene files, so changing one breaks existing scenes, while
    // a member can be renamed freely. The member's type picks the codec: clearFlags is read by
    // name, targetTexture as an "rt:" string.
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("rect", &Camera::rect)
        .field("targetTexture", &Camera::targetTexture);
    r.component<Light>("Light")
        .field("lightType", &Light::type)  // "type" names the component in scene files
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
    r.component<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::sharedMesh);
    r.component<MeshRenderer>("MeshRenderer")
        .field("materials", &MeshRenderer::sharedMaterials)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("shadowsOnly", &MeshRenderer::shadowsOnly);
    r.component<TextMesh>("TextMesh")
        .field("text", &TextMesh::text)
        .field("font", &TextMesh::font)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment)
        .field("color", &TextMesh::color)
        .field("depthTest", &TextMesh::depthTest);
    // Settings belong to no object, hence a record and not a component. fromJson() reads through
    // this list, so a new setting needs its line here.
    r.record<RenderSettings>("RenderSettings")
        .field("sunDirection", &RenderSettings::sunDirection)
        .field("sunColor", &RenderSettings::sunColor)
        .field("sunIntensity", &RenderSettings::sunIntensity)
        .field("ambientSkyColor", &RenderSettings::ambientSkyColor)
        .field("ambientEquatorColor", &RenderSettings::ambientEquatorColor)
        .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .field("fog", &RenderSettings::fog)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("skyTopColor", &RenderSettings::skyTopColor)
        .field("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .field("skyGroundColor", &RenderSettings::skyGroundColor)
        .field("shadows", &RenderSettings::shadows)
        .field("shadowDistance", &RenderSettings::shadowDistance)
        .field("shadowStrength", &RenderSettings::shadowStrength);
}

// --- scene settings

RenderSettings& RenderSettings::current() {
    // Holds the plain defaults until applyScene() first runs.
    static RenderSettings settings;
    return settings;
}

// Reads into a local copy and assigns it at the very end, so neither a bad value nor the fog check
// can leave the caller with half-read settings.
bool RenderSettings::fromJson(const Json& settings, RenderSettings& out, std::string& error) {
    registerRenderTypes();
    RenderSettings s;
    try {
        JsonReadContext ctx("settings");
        FieldCodec<RenderSettings>::read(settings, s, ctx);
    } catch (const ContentError& e) {
        // Drops the leading slash, so "/fogMode" becomes "fogMode: " before the message. An error
        // about the object as a whole has the path "/" and gets no prefix.
        error = (e.jsonPath == "/" ? std::string() : e.jsonPath.substr(1) + ": ") + e.message;
        return false;
    }
    // Checked after the defaults are merged, and whatever the fog mode or switch:
    // {"fogStartDistance": 500} alone is refused, because the end distance is still 400. Equal
    // distances are refused as well.
    if (s.fogEndDistance <= s.fogStartDistance) {
        error = "fogEndDistance: must be greater than fogStartDistance";
        return false;
    }
    out = s;
    return true;
}

// Starts from fresh defaults, so nothing carries over from the previous scene or from changes made
// at run time. A scene without settings simply gets those defaults.
void RenderSettings::applyScene(const Scene& scene) {
    RenderSettings s;
    std::string error;
    if (!scene.settings().is_null() && !fromJson(scene.settings(), s, error)) {
        // A scene without a file path is identified by its name in the log.
        Log::error("content error in " + (scene.path.empty() ? scene.name : scene.path) +
                   " at /settings: " + error);
        s = RenderSettings();
    }
    // Assigns into the existing object, so references obtained earlier from current() stay valid
    // and see the new values.
    current() = s;
}

}  // namespace oto
