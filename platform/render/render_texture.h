#pragma once
// An image a camera draws into, shown on screen by a RawImage: the rear-view mirror.
#include <memory>
#include <string>

#include "platform/render/mesh.h"
#include "platform/ui/texture.h"

namespace oto {

// A texture like any other for the UI (a RawImage shows it), with no pixels of its own: the camera
// whose targetTexture it is fills it every frame.
class RenderTexture : public Texture {
  public:
    // Sizes are clamped to 1..4096 pixels.
    RenderTexture(int width, int height);
    // New size (clamped like the constructor's); the renderer makes a new image on its next use.
    void resize(int width, int height);
    // The name scene files use for it ("mirror" for "rt:mirror"); its path() is then "rt:mirror".
    const std::string& name() const { return m_name; }
    void setName(const std::string& name);

  private:
    std::string m_name;
};

}  // namespace oto
