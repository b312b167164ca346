#pragma once
// A sprite (or a flat colour when it has none) filling the element's rectangle. A Filled image shows
// only part of it, fillAmount (0..1) of the way: a bar (Horizontal, Vertical) or a sweep around a
// point (Radial90 from a corner, Radial180 from the middle of an edge, Radial360 from the centre).
// The time bar is a Filled image that the level managers drain.
//
// fillOrigin picks where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 the edge
// 0 bottom, 1 left, 2 top, 3 right; Radial360 the direction from the centre 0 down, 1 right, 2 up,
// 3 left. A radial fill sweeps clockwise on screen when fillClockwise. Angles are measured in the
// rectangle's own 0..1 space, so a half-filled Radial90 ends on the diagonal whatever the aspect.
//
// A Sliced image is a frame that stretches without blurring its corners (panels, rounded buttons):
// `border` (left, bottom, right, top, in sprite pixels) marks the edges that keep their size, one
// rectangle unit per sprite pixel; only the middle stretches. On a rectangle too small for both
// borders they shrink together.
#include <memory>
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace oto {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;  // "imageType" in scene files ("type" names the component there)
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // see above; out-of-range values count as 0
    bool fillClockwise = true;
    bool preserveAspect = false;  // draw the sprite at its own aspect, centred in the rectangle
    Vector4 border{0, 0, 0, 0};   // Sliced: left, bottom, right, top in sprite pixels

    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount);  // clamped to 0..1 (a bar drained past empty stays at 0)

    // The visible part as triangles (three points each) in the rectangle's 0..1 space, origin at
    // the bottom-left: the whole rectangle unless the image is Filled; none at fillAmount 0. The
    // same points are the sprite's texture coordinates within its rect.
    std::vector<Vector2> fillTriangles() const;

    // A Sliced image's nine parts as triangles: position in the rectangle and texture coordinate in
    // the sprite's rect, both in 0..1, for a rectangle and a sprite of the given sizes.
    struct SlicedVertex {
        Vector2 position, uv;
    };
    std::vector<SlicedVertex> slicedTriangles(const Vector2& rectSize, const Vector2& spriteSize) const;

  private:
    float m_fillAmount = 1;
};

// Area of triangles as fillTriangles returns them (0..1 for the unit square).
float trianglesArea(const std::vector<Vector2>& triangles);

template <>
struct FieldCodec<Image::Type> {
    static void read(const Json& j, Image::Type& out, LoadContext& ctx);
    static Json write(Image::Type v, SaveContext&);
};
template <>
struct FieldCodec<Image::FillMethod> {
    static void read(const Json& j, Image::FillMethod& out, LoadContext& ctx);
    static Json write(Image::FillMethod v, SaveContext&);
};

}  // namespace oto
