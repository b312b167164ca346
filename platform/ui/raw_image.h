#pragma once
// A texture drawn straight into the element's rectangle, without a sprite: the rear-view mirror shows
// its camera's render target this way. uvRect is the part of the texture shown, in 0..1 texture
// coordinates from the bottom-left (a mirror flips it with a negative width).
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"
#include "platform/ui/texture.h"

namespace oto {

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace oto
