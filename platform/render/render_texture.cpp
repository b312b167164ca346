/*
 * Keeps the size and name of a camera-drawn image; resize() raises the version even for an
 * unchanged size, so the renderer treats its uploaded copy as stale.
 */
#include "platform/render/render_texture.h"

#include <algorithm>

namespace oto {

RenderTexture::RenderTexture(int width, int height) {
    m_width = std::clamp(width, 1, 4096);
    m_height = std::clamp(height, 1, 4096);
}

void RenderTexture::setName(const std::string& name) {
    m_name = name;
    m_path = name.empty() ? std::string() : "rt:" + name;
}

void RenderTexture::resize(int width, int height) {
    m_width = std::clamp(width, 1, 4096);
    m_height = std::clamp(height, 1, 4096);
    ++m_version;
}

}  // namespace oto
