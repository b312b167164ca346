#pragma once
// A picture the UI and the immediate-mode GUI draw: the steering wheel, button icons, the mirror's
// render target. Headless the model needs only its size; the renderer decodes the file (or takes
// `pixels()` for a texture made in code) and hangs its GPU object on `gpu`.
//
// Loaded by path under assets/ with Resources::Load<Texture>("ui/wheel.png"); PNG and JPEG are read
// up to their size header here. In scene files a texture is its path string, or null.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_codec_fwd.h"

namespace oto {

// Whatever the renderer keeps for a texture (a GL name); it owns and frees it.
class TextureGpuData {
  public:
    virtual ~TextureGpuData() = default;
};

class Texture {
  public:
    // Largest side the model accepts, in pixels: larger pictures do not fit a mobile GPU's texture.
    static constexpr int kMaxSide = 16384;

    Texture() = default;
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The asset path it is known by in files: "ui/wheel.png", an absolute file path, or
    // "memory:texture/N" for one made in code (valid while something holds it).
    const std::string& path() const { return m_path; }
    // The file on disk; empty for a texture made in code.
    const std::string& filePath() const { return m_filePath; }

    // RGBA, 8 bits per channel, rows from the top; empty for a file-backed texture.
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // Replaces the pixels (size width × height × 4) and bumps `version` so the renderer re-uploads.
    // False when the size does not match.
    bool setPixels(std::vector<uint8_t> rgba);
    uint64_t version() const { return m_version; }

    // A texture made in code (a downloaded picture, a render target). Sides must be 1..kMaxSide;
    // `rgba` may be empty (a render target) or hold width × height × 4 bytes.
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba = {});

    // Resources::Load<Texture> calls this. Null (and `error` set) for a missing or unreadable file.
    static std::shared_ptr<Texture> loadAsset(const std::string& fullPath, std::string& error);
    // By the path a file or codec uses: "memory:…" names, else Resources::Load. Null when missing
    // (the reason is in the log).
    static std::shared_ptr<Texture> byPath(const std::string& path);
    // Names of textures another module makes ("rt:mirror?size=512,256" for a camera's render
    // texture): the renderer installs this so a RawImage in a scene file can show a camera's view.
    static inline std::function<std::shared_ptr<Texture>(const std::string&)> namedTextureResolver;

    mutable std::unique_ptr<TextureGpuData> gpu;  // set by the renderer

  protected:
    friend std::shared_ptr<Texture> loadTextureFile(const std::string& fullPath, std::string& error);
    int m_width = 0, m_height = 0;
    std::string m_path, m_filePath;
    std::vector<uint8_t> m_pixels;
    uint64_t m_version = 1;
};

// The pixel size of a PNG or JPEG file from its header. False (and `error`) when the file is missing,
// not one of these formats or truncated.
bool readImageSize(const std::string& fullPath, int& width, int& height, std::string& error);

template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static void read(const Json& j, std::shared_ptr<Texture>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<Texture>& t, SaveContext&);
};

}  // namespace oto
