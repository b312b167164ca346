/*
 * Loads a JSON list of driver figures and lets other objects refer to it by path. loadAsset checks
 * the shape and resolves each entry to a prefab, while the codec turns a path string into a loaded
 * list on reading and back into the path on writing.
 */
#include "game/level_flow/drivers.h"

#include <fstream>
#include <sstream>

#include "platform/core/field_codec.h"
#include "platform/core/resources.h"

namespace oto {

std::shared_ptr<Drivers> Drivers::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "file not found";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, a syntax error yields a discarded value, so the check below
    // handles it together with a wrong shape.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("drivers") || !j["drivers"].is_array()) {
        error = "expected {\"drivers\": [\"prefabs/…json\", …]}";
        return nullptr;
    }
    auto d = std::make_shared<Drivers>();
    for (size_t i = 0; i < j["drivers"].size(); ++i) {
        const Json& e = j["drivers"][i];
        GameObject* figure = e.is_string() ? Resources::LoadPrefab(e.get<std::string>()) : nullptr;
        // One bad entry rejects the whole list; skipping it would shift later figures to other
        // driver numbers.
        if (!figure) {
            error = "/drivers/" + std::to_string(i) + " is not a loadable figure";
            return nullptr;
        }
        d->drivers.push_back(figure);
    }
    return d;
}

void FieldCodec<std::shared_ptr<Drivers>>::read(const Json& j, std::shared_ptr<Drivers>& out,
                                                LoadContext& ctx) {
    // Null is valid and means that no list is set; write() produces it for an empty pointer.
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string())
        ctx.fail("expected the path of a drivers list");
    out = Resources::Load<Drivers>(j.get<std::string>());
    if (!out)
        ctx.fail("drivers list \"" + j.get<std::string>() + "\" could not be loaded");
    // loadAsset does not fill in the path, and write() needs it to save the reference.
    out->path = j.get<std::string>();
}

Json FieldCodec<std::shared_ptr<Drivers>>::write(const std::shared_ptr<Drivers>& d, SaveContext&) {
    return d ? Json(d->path) : Json(nullptr);
}

}  // namespace oto
