#pragma once
// A picture for Image: a texture and the part of it to show. A sprite file is a whole texture
// ("ui/star_3.png"); Sprite::Create cuts one from any texture (the downloaded promotion picture).
// In scene files a sprite is its path string, or null; a missing file is a content error naming it.
#include <memory>
#include <string>

#include "platform/core/field_codec_fwd.h"
#include "platform/ui/rect.h"
#include "platform/ui/texture.h"

namespace oto {

class Sprite {
  public:
    std::shared_ptr<Texture> texture;
    Rect rect;                  // the part of the texture shown, texture pixels from its bottom-left
    Vector2 pivot{0.5f, 0.5f};  // 0..1 within rect

    const std::string& path() const { return m_path; }  // as for Texture::path()

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f});
    static std::shared_ptr<Sprite> loadAsset(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Sprite> byPath(const std::string& path);

  private:
    std::string m_path;
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void read(const Json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<Sprite>& s, SaveContext&);
};

}  // namespace oto
