#pragma once
// A font for Text, by path: "fonts/DejaVuSans.ttf" under assets/ or an absolute system path. Headless
// only the file matters (it must exist and be a TrueType/OpenType file); the renderer rasterises it.
// Text without a font uses DejaVu Sans from the system fonts, which covers Turkish.
#include <memory>
#include <string>

#include "platform/core/field_codec_fwd.h"

namespace oto {

class FontRenderData {
  public:
    virtual ~FontRenderData() = default;
};

class Font {
  public:
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    const std::string& path() const { return m_path; }
    const std::string& filePath() const { return m_filePath; }

    static std::shared_ptr<Font> loadAsset(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Font> byPath(const std::string& path);
    // DejaVu Sans; made without touching the disk, so headless runs need no font installed.
    static std::shared_ptr<Font> defaultFont();

    mutable std::unique_ptr<FontRenderData> renderData;  // set by the renderer

  private:
    std::string m_path, m_filePath;
};

template <>
struct FieldCodec<std::shared_ptr<Font>> {
    static void read(const Json& j, std::shared_ptr<Font>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<Font>& f, SaveContext&);
};

}  // namespace oto
