// Fill images: the amount's range and the visible part for every fill method and origin.
#include <cmath>

#include "ui_test_support.h"

namespace oto::test {
namespace {

// Every image here gets its own new canvas, and the checks read the visible part as a flat list of
// triangle points, three to a triangle, in fractions of the image's rectangle from (0, 0) at the
// bottom left to (1, 1).
class ImageTest : public UiTest {
  protected:
    // Builds a 300 by 100 image at the middle of a new canvas. A loop that calls this leaves its
    // earlier images in the scene, so a test that counts draw items must call it once.
    Image* filled(Image::FillMethod method, int origin, float amount, bool clockwise = true) {
        Image* img = makeImage("Fill", makeCanvas(), {0, 0}, {300, 100});
        img->type = Image::Type::Filled;
        img->fillMethod = method;
        img->fillOrigin = origin;
        img->fillClockwise = clockwise;
        img->setFillAmount(amount);
        return img;
    }
    // Tells whether p lies in at least one triangle. Points on an edge count as inside, so keep
    // sample points clear of the fill's border. An empty list gives false.
    static bool inside(const std::vector<Vector2>& tris, Vector2 p) {
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // Twice the signed area of a, b, c: positive when c lies to the left of the line from
            // a to b. For (0, 0), (1, 0), (0, 1) it is 1.
            auto cross = [](Vector2 a, Vector2 b, Vector2 c) {
                return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            };
            const float d1 = cross(tris[i], tris[i + 1], p), d2 = cross(tris[i + 1], tris[i + 2], p),
                        d3 = cross(tris[i + 2], tris[i], p);
            // Inside means p is on the same side of all three edges. Both signs are accepted
            // because the triangles may wind either way.
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
                return true;
        }
        return false;
    }
};

TEST_F(ImageTest, FillAmountStaysBetweenEmptyAndFull) {
    Image* bar = filled(Image::FillMethod::Horizontal, 0, 1);
    bar->setFillAmount(bar->fillAmount() - 0.3f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.7f);
    bar->setFillAmount(-0.2f);  // a time bar drained past empty stops at 0
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_TRUE(bar->fillTriangles().empty());
    bar->setFillAmount(4);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    // NaN fails every comparison, so a plain range check could let it through; the amount has to
    // end up at 0.
    bar->setFillAmount(std::nanf(""));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // The amount is still 0 from the NaN step, so a full area proves that a simple image ignores
    // it.
    bar->type = Image::Type::Simple;
    EXPECT_FLOAT_EQ(trianglesArea(bar->fillTriangles()), 1.0f) << "a simple image shows all of it";
}

// Which part shows: the area, a point that must be filled and a point that must not.
TEST_F(ImageTest, EachFillMethodShowsTheRightPart) {
    using M = Image::FillMethod;
    // The area is a share of the whole rectangle, and both points are in the same 0 to 1
    // coordinates as the triangles.
    struct Case {
        const char* name;
        M method;
        int origin;
        bool clockwise;
        float amount, area;
        Vector2 in, out;
    };
    // Angles are measured in the unit square, not in the 300 by 100 rectangle: an eighth of the
    // clock is the triangle (0.5, 0.5), (0.5, 0), (0, 0) with area 0.125. Area and amount part
    // ways at other angles: 0.01 of a corner's 90 degrees is 0.9 degrees, a sliver of 0.5 *
    // tan(0.9°), about 0.0079. The full clock has no unfilled point inside the image, so its outer
    // point is (2, 2).
    const Case cases[] = {
        {"bar from the left", M::Horizontal, 0, true, 0.3f, 0.3f, {0.25f, 0.5f}, {0.35f, 0.5f}},
        {"bar from the right", M::Horizontal, 1, true, 0.3f, 0.3f, {0.75f, 0.5f}, {0.65f, 0.5f}},
        {"bar from the bottom", M::Vertical, 0, true, 0.6f, 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}},
        {"bar from the top", M::Vertical, 1, true, 0.6f, 0.6f, {0.5f, 0.45f}, {0.5f, 0.35f}},
        // From the centre, starting straight down and turning clockwise: down, then left.
        {"clock, eighth", M::Radial360, 0, true, 0.125f, 0.125f, {0.3f, 0.1f}, {0.7f, 0.1f}},
        {"clock, quarter", M::Radial360, 0, true, 0.25f, 0.25f, {0.1f, 0.4f}, {0.1f, 0.6f}},
        {"clock, three quarters", M::Radial360, 0, true, 0.75f, 0.75f, {0.9f, 0.9f}, {0.9f, 0.1f}},
        {"clock, anticlockwise", M::Radial360, 0, false, 0.25f, 0.25f, {0.9f, 0.4f}, {0.1f, 0.4f}},
        {"clock from the top", M::Radial360, 2, true, 0.25f, 0.25f, {0.9f, 0.6f}, {0.1f, 0.6f}},
        {"clock, full", M::Radial360, 0, true, 1.0f, 1.0f, {0.99f, 0.01f}, {2, 2}},
        // Half circle from the bottom edge: clockwise starts at the left.
        {"half, from bottom", M::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.6f}, {0.8f, 0.6f}},
        {"half, from left", M::Radial180, 1, false, 0.5f, 0.5f, {0.6f, 0.2f}, {0.6f, 0.8f}},
        // Quarter from the bottom-left corner: clockwise starts along the left edge.
        {"corner, half", M::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {"corner top-right, anticlockwise", M::Radial90, 2, false, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {"corner, almost empty",
         M::Radial90,
         0,
         true,
         0.01f,
         0.5f * std::tan(0.9f * Mathf::Deg2Rad),
         {0.01f, 0.9f},
         {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* img = filled(c.method, c.origin, c.amount, c.clockwise);
        const std::vector<Vector2> tris = img->fillTriangles();
        ASSERT_EQ(tris.size() % 3, 0u);
        // The area alone cannot tell a bar growing from the left from one growing from the right;
        // the two sample points settle the place.
        EXPECT_NEAR(trianglesArea(tris), c.area, 1e-4f);
        EXPECT_TRUE(inside(tris, c.in));
        EXPECT_FALSE(inside(tris, c.out));
        // No corner may leave the rectangle; the small slack allows for rounding in the radial
        // cuts.
        for (Vector2 p : tris) {
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1 + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1 + 1e-5f);
        }
    }
}

TEST_F(ImageTest, FillAreaGrowsSteadilyWithTheAmount) {
    for (Image::FillMethod m :
         {Image::FillMethod::Radial90, Image::FillMethod::Radial180, Image::FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin) {
            Image* img = filled(m, origin, 0);
            float last = 0;
            for (int i = 1; i <= 20; ++i) {
                // Worked out from the step number instead of adding 0.05 each time, so step 20 is
                // exactly 1.
                img->setFillAmount(float(i) / 20);
                const float area = trianglesArea(img->fillTriangles());
                // Strictly greater: a step that adds nothing, for example where the sweep passes a
                // corner, fails.
                EXPECT_GT(area, last) << "method " << int(m) << " origin " << origin << " step " << i;
                last = area;
            }
            EXPECT_NEAR(last, 1.0f, 1e-4f);
        }
}

TEST_F(ImageTest, TheDrawListPlacesTheFillOnScreen) {
    Image* img = filled(Image::FillMethod::Horizontal, 0, 0.5f);
    img->color = Color(1, 0, 0, 0.8f);
    std::vector<UiDrawItem> items = eventSystem().drawList();
    ASSERT_EQ(items.size(), 1u);
    const UiDrawItem& item = items[0];
    EXPECT_EQ(item.graphic, img);
    EXPECT_EQ(item.color, Color(1, 0, 0, 0.8f));
    // The item's corners are those of the whole rectangle, not of the filled half: 960 - 150 = 810
    // and 540 - 50 = 490 here, 960 + 150 = 1110 and 540 + 50 = 590 opposite.
    EXPECT_TRUE(near2(item.corners[0], {810, 490}));
    EXPECT_TRUE(near2(item.corners[2], {1110, 590}));
    // Maps the fill's fractions to the screen: its right edge at 0.5 becomes 810 + 0.5 * 300 =
    // 960.
    const std::vector<Vector2> tris = img->fillTriangles();
    float maxX = 0;
    for (Vector2 p : tris)
        maxX = std::max(maxX, item.screenPoint(p).x);
    EXPECT_NEAR(maxX, 960, 1e-3f) << "half the bar ends at the middle of the screen";
}

// A sliced panel keeps its corners at sprite size and stretches only the middle; corners too big
// for the rectangle shrink together instead of overlapping.
TEST_F(ImageTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    Image* panel = makeImage("Panel", makeCanvas(), {0, 0}, {800, 400});
    panel->type = Image::Type::Sliced;
    panel->border = {48, 48, 48, 48};
    auto parts = panel->slicedTriangles({800, 400}, {256, 256});
    // Three by three parts, each made of two triangles with six points.
    ASSERT_EQ(parts.size(), 9u * 6u);
    float area = 0;
    // Sums the triangles' areas whatever their winding; a gap pulls the sum below 1 and an overlap
    // pushes it above.
    for (size_t i = 0; i + 2 < parts.size(); i += 3) {
        Vector2 u = parts[i + 1].position - parts[i].position, v = parts[i + 2].position - parts[i].position;
        area += 0.5f * std::fabs(u.x * v.y - u.y * v.x);
    }
    EXPECT_NEAR(area, 1.0f, 1e-5f) << "the nine parts cover the rectangle once";
    // The bottom-left corner part: 48 of 800 wide on the rectangle, 48 of 256 of the sprite.
    EXPECT_NEAR(parts[1].position.x, 48.0f / 800.0f, 1e-6f);
    EXPECT_NEAR(parts[1].uv.x, 48.0f / 256.0f, 1e-6f);
    EXPECT_NEAR(parts[2].position.y, 48.0f / 400.0f, 1e-6f);

    // The borders need 48 + 48 = 96 units but have 60, so they shrink by 60 / 96 to 30 each, which
    // is half the width.
    auto small = panel->slicedTriangles({60, 60}, {256, 256});
    float maxCornerX = 0;
    // Points whose sprite coordinate is at most the left border belong to the left column; the
    // largest position among them is where that column ends.
    for (const auto& v : small)
        if (v.uv.x <= 48.0f / 256.0f + 1e-6f)
            maxCornerX = std::max(maxCornerX, v.position.x);
    EXPECT_NEAR(maxCornerX, 0.5f, 1e-5f) << "two 48-pixel borders on a 60-unit rectangle meet in the middle";
    // Positions are fractions of the size, so a rectangle with no width has nothing to show.
    EXPECT_TRUE(panel->slicedTriangles({0, 100}, {256, 256}).empty());
}

}  // namespace
}  // namespace oto::test
