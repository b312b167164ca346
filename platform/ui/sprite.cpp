/*
 * Makes sprites from a texture in memory or from a whole image file, and turns them into path
 * strings and back for saved data. Sprites cut by code get a generated path and a weak entry in a
 * table, where byPath finds them while someone still holds them. Other paths go through Resources.
 */
#include "platform/ui/sprite.h"

#include <unordered_map>

#include "platform/core/field_codec.h"
#include "platform/core/resources.h"

namespace oto {

// Defined in texture.cpp, outside its unnamed namespace so that it links here; the two signatures
// must match.
std::shared_ptr<Texture> loadTextureFile(const std::string& fullPath, std::string& error);

namespace {
std::unordered_map<std::string, std::weak_ptr<Sprite>>& memorySprites() {
    static std::unordered_map<std::string, std::weak_ptr<Sprite>> table;
    return table;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot) {
    if (!texture)
        return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    static uint64_t next = 1;
    s->m_path = "memory:sprite/" + std::to_string(next++);
    auto& table = memorySprites();
    // The table holds weak pointers and does not own the sprites. Dead entries are swept at each
    // new one, so the table does not grow with sprites long gone.
    std::erase_if(table, [](const auto& kv) { return kv.second.expired(); });
    table[s->m_path] = s;
    return s;
}

std::shared_ptr<Sprite> Sprite::loadAsset(const std::string& fullPath, std::string& error) {
    std::shared_ptr<Texture> t = loadTextureFile(fullPath, error);
    if (!t)
        return nullptr;
    auto s = std::make_shared<Sprite>();
    // The size must be read before the texture is moved from on the next line.
    s->rect = Rect(0, 0, float(t->width()), float(t->height()));
    s->texture = std::move(t);
    return s;
}

std::shared_ptr<Sprite> Sprite::byPath(const std::string& path) {
    if (path.rfind("memory:", 0) == 0) {
        auto it = memorySprites().find(path);
        return it == memorySprites().end() ? nullptr : it->second.lock();
    }
    std::shared_ptr<Sprite> s = Resources::Load<Sprite>(path);
    // The first path a sprite was found by stays; a later lookup does not rename it.
    if (s && s->m_path.empty())
        s->m_path = path;
    return s;
}

void FieldCodec<std::shared_ptr<Sprite>>::read(const Json& j, std::shared_ptr<Sprite>& out,
                                               LoadContext& ctx) {
    // Cleared first, so null in the data removes a sprite set before.
    out = nullptr;
    if (j.is_null())
        return;
    if (!j.is_string())
        ctx.fail("a sprite is its picture's path under assets/ (a string) or null");
    const std::string path = j.get<std::string>();
    out = Sprite::byPath(path);
    if (!out)
        ctx.fail("sprite \"" + path + "\" could not be loaded (looked for " + Resources::fullPath(path) +
                 ")");
}

Json FieldCodec<std::shared_ptr<Sprite>>::write(const std::shared_ptr<Sprite>& s, SaveContext&) {
    if (!s)
        return nullptr;
    if (!s->path().empty())
        return s->path();
    // A sprite got straight from loadAsset has no path yet, so its texture's file stands in for
    // it.
    return s->texture ? Json(s->texture->filePath()) : Json(nullptr);
}

}  // namespace oto
